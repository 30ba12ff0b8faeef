#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class SyncSidebarItem;

// The sync centre's column of sync methods in the wide layout: the
// "Sync Center" heading, one item per tab and a hint at the bottom. A click
// on an item asks for its tab.
class SyncSidebar : public QWidget {
    Q_OBJECT
public:
    explicit SyncSidebar(std::function<void(int tab)> onChoose, QWidget *parent = nullptr);

    void setSelected(int tab);
    const QList<SyncSidebarItem *> &items() const { return m_items; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<SyncSidebarItem *> m_items;
};
