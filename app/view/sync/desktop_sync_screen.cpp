/*
 * Places a fixed-width sidebar to the left of a column that holds the header, the compact tab
 * selector and the tab slot. The wide layout shows the sidebar; the narrow one shows the selector
 * and a compact header instead. Both navigation widgets call chooseTab. selectTab updates all
 * three indicators, and buildTab puts a freshly built tab into the slot with a slide direction.
 * Tabs are rebuilt rather than kept, so leaving a syncing tab first goes through its confirmClose.
 */
#include "view/sync/desktop_sync_screen.h"

#include "view/sync/cloud_sync_tab.h"
#include "view/sync/compact_tab_selector.h"
#include "view/sync/sync_header.h"
#include "view/sync/sync_sidebar.h"
#include "view/sync/sync_tabs.h"
#include "view/sync/tab_slot.h"
#include "view/sync/wifi_sync_tab.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

DesktopSyncScreen::DesktopSyncScreen(QWidget *parent)
    : QWidget(parent)
    , m_sidebar(new SyncSidebar([this](int tab) { chooseTab(tab); }))
    , m_header(new SyncHeader)
    , m_tabSelector(new CompactTabSelector([this](int tab) { chooseTab(tab); }))
    , m_slot(new TabSlot)
{
    m_sidebar->setFixedWidth(sidebarWidth);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(m_tabSelector);
    column->addWidget(m_slot, 1);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_sidebar);
    row->addLayout(column, 1);

    // Starts in the wide layout on the cloud tab. The first resizeEvent then picks the real
    // layout.
    applyLayout(true);
    selectTab(SyncTabInfo::cloud);
    buildTab(0);
}

SyncTab *DesktopSyncScreen::currentTab() const
{
    return qobject_cast<SyncTab *>(m_slot->content());
}

void DesktopSyncScreen::chooseTab(int tab)
{
    // m_asking blocks further choices while a close question is pending.
    if (tab == m_selected || m_asking)
        return;
    SyncTab *shown = currentTab();
    if (shown && shown->isSyncing()) {
        QCoro::Task<> asking = leaveSyncingTab(tab);
        return;
    }
    // Direction follows index order: moving to a higher index gives 1, moving to a lower one gives
    // -1.
    const int direction = tab > m_selected ? 1 : -1;
    selectTab(tab);
    buildTab(direction);
}

QCoro::Task<> DesktopSyncScreen::leaveSyncingTab(int tab)
{
    const QPointer<DesktopSyncScreen> self(this);
    const int from = m_selected;
    m_asking = true;
    // currentTab() is not null here, because chooseTab only comes here after finding a syncing
    // tab.
    const bool leave = co_await currentTab()->confirmClose();
    if (!self)
        co_return;
    m_asking = false;
    // Nothing happens if the tab refused, or if the selection changed while the question was open.
    if (!leave || m_selected != from)
        co_return;
    selectTab(tab);
    buildTab(tab > from ? 1 : -1);
}

void DesktopSyncScreen::selectTab(int tab)
{
    m_selected = tab;
    m_header->showTab(tab);
    m_sidebar->setSelected(tab);
    m_tabSelector->setSelected(tab);
}

void DesktopSyncScreen::buildTab(int direction)
{
    SyncTab *tab = nullptr;
    // Any index other than the Wi-Fi one builds the cloud tab.
    if (m_selected == SyncTabInfo::wifi)
        tab = new WifiSyncTab;
    else
        tab = new CloudSyncTab;
    m_slot->setContent(tab, direction);
}

void DesktopSyncScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= wideMinWidth;
    if (!m_layoutSettled) {
        // The first size only picks the layout: the tab is fresh anyway.
        m_layoutSettled = true;
        applyLayout(wide);
        return;
    }
    // Only a switch between wide and narrow has anything to redo.
    if (wide == m_wide)
        return;
    applyLayout(wide);
    SyncTab *shown = currentTab();
    // The tab is rebuilt, with direction 0, to fit the new layout, except while it is syncing, so
    // a running copy is not thrown away.
    if (!shown || !shown->isSyncing())
        buildTab(0);
}

void DesktopSyncScreen::applyLayout(bool wide)
{
    m_wide = wide;
    m_sidebar->setVisible(wide);
    m_tabSelector->setVisible(!wide);
    m_header->setCompact(!wide);
}
