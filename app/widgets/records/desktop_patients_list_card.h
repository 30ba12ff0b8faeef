#pragma once

#include "widgets/records/record_card_model.h"

#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class CardMenu;
class QToolButton;
class QVariantAnimation;
struct ListPatientsResponseDatum;

// One record of any kind as a card: avatar, title, kind badge, subtitle,
// date and phone chips, and an Edit / Delete menu. It decides nothing: taps
// and menu choices run the actions its page passes in. Everything shown is
// painted as plain text from the record. The card leaves room around its
// body for its shadow (the contents margins); "narrow" refers to the body.
class DesktopPatientsListCard : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    static constexpr int shadowMargin = 16;

    DesktopPatientsListCard(const ListPatientsResponseDatum &patient, Action onTap, Action onEdit, Action onDelete,
                            bool showActions, QWidget *parent = nullptr);
    ~DesktopPatientsListCard() override;

    // Shows another record with the same actions (the grid reuses cards).
    void setPatient(const ListPatientsResponseDatum &patient);

    const RecordCardModel &model() const { return m_model; }
    bool isHovered() const { return m_isHovered; }
    // 0 at rest, 1 fully hovered.
    qreal hoverProgress() const { return m_hover; }
    bool isNarrow() const;
    // Nothing without actions.
    QToolButton *menuButton() const { return m_menuButton; }
    CardMenu *menu() const { return m_menu; }

    // What is drawn, for checks.
    QStringList titleLines() const;
    QStringList subtitleLines() const;
    QRect avatarRect() const;
    bool showsPicture() const;
    QColor borderColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Metrics;
    struct Layout;

    const Metrics &metrics() const;
    const Layout &cardLayout() const;
    void invalidateLayout();
    void setHovered(bool hovered);
    void requestPicture();
    void onPictureFinished(const QString &url);
    void paintAvatar(QPainter &painter, const QRect &box) const;
    void paintPill(QPainter &painter, const QRectF &box, const QColor &fill, const QColor &border, qreal radius) const;
    void openMenu();

    RecordCardModel m_model;
    Action m_onTap;
    bool m_isHovered = false;
    qreal m_hover = 0;
    bool m_pressed = false;
    QVariantAnimation *m_hoverAnimation;
    QToolButton *m_menuButton = nullptr;
    CardMenu *m_menu = nullptr;
    mutable std::unique_ptr<Layout> m_layout;
    QPixmap m_picture; // cropped to the avatar square; null: initials
};
