#pragma once

#include <QAbstractButton>
#include <QIcon>

class ToggleAnimation;

// One sync method in the sync centre's sidebar: an icon tile, the title and
// the subtitle. The selected item is tinted, with a dark tile and a
// trailing chevron; the change animates.
class SyncSidebarItem : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int itemHeight = 72;

    SyncSidebarItem(const QIcon &icon, const QString &title, const QString &subtitle, QWidget *parent = nullptr);

    bool isSelected() const;
    void setSelected(bool selected);
    const QString &subtitle() const { return m_subtitle; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QIcon m_icon;
    QString m_subtitle;
    ToggleAnimation *m_selection;
};
