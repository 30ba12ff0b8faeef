#pragma once

#include <QAbstractButton>
#include <QIcon>

#include <functional>

// A 200 px tile of the settings page's quick actions (`_QuickActionTile`):
// an icon tile, the title and the subtitle. A destructive tile draws its
// icon and title in red on a pale red ground. A tap runs its action.
class QuickActionTile : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int tileWidth = 200;

    QuickActionTile(const QIcon &icon, const QString &title, const QString &subtitle, bool destructive,
                    std::function<void()> action, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    const QString &subtitle() const { return m_subtitle; }
    bool isDestructive() const { return m_destructive; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QIcon m_icon;
    QString m_title;
    QString m_subtitle;
    bool m_destructive;
};
