#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QIcon>

#include <functional>

class QVariantAnimation;

// A rounded button with an optional icon before its label, filled or
// outlined. It shades while hovered or pressed, greys out while disabled,
// and while busy shows a turning arc in place of its icon. Tab reaches it and
// rings it.
class ActionButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QColor fill;
        // No outline when transparent.
        QColor outline = Qt::transparent;
        QColor text;
    };

    static constexpr int buttonHeight = 44;
    static constexpr int symbolSize = 18;

    ActionButton(const QString &label, const QIcon &icon, const Look &look, std::function<void()> onTap,
                 QWidget *parent = nullptr);

    const Look &look() const { return m_look; }
    void setLook(const Look &look);
    bool isBusy() const;
    void setBusy(bool busy);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QIcon m_icon;
    Look m_look;
    QVariantAnimation *m_spin;
};
