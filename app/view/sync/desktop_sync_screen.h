#pragma once

#include <QCoroTask>
#include <QWidget>

class CompactTabSelector;
class SyncHeader;
class SyncSidebar;
class SyncTab;
class TabSlot;

// Page 3 of the main view, the sync centre: the cloud tab and the Wi-Fi tab,
// with a sidebar of sync methods when the page is at least 1100 px wide and
// a row of two tab buttons under the header otherwise. It always opens on
// the cloud tab. Only the selected tab exists; one that is left is closed,
// and made anew when it is chosen again.
//
// A sync survives a change of layout: the tab is made anew only when no
// sync of its own runs. Leaving a tab while it syncs asks the tab first,
// since closing it would end the sync or forget its outcome.
class DesktopSyncScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int wideMinWidth = 1100;
    static constexpr int sidebarWidth = 280;

    explicit DesktopSyncScreen(QWidget *parent = nullptr);

    int selectedTab() const { return m_selected; }
    bool isWide() const { return m_wide; }
    SyncTab *currentTab() const;

    SyncHeader *header() const { return m_header; }
    SyncSidebar *sidebar() const { return m_sidebar; }
    CompactTabSelector *tabSelector() const { return m_tabSelector; }

    // What a click on a sidebar item or a tab button does.
    void chooseTab(int tab);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyLayout(bool wide);
    void selectTab(int tab);
    void buildTab(int direction);
    QCoro::Task<> leaveSyncingTab(int tab);

    int m_selected = 0;
    bool m_wide = true;
    bool m_layoutSettled = false;
    bool m_asking = false;
    SyncSidebar *m_sidebar;
    SyncHeader *m_header;
    CompactTabSelector *m_tabSelector;
    TabSlot *m_slot;
};
