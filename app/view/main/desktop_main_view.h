#pragma once

#include <QCoroTask>
#include <QRect>
#include <QWidget>

class ModernHeader;
class ModernSidebar;
class PageHost;
class QVBoxLayout;

// The workspace of a signed-in doctor: the sidebar at the left and, beside
// it, the header above the page area, which shows the page DriveProvider's
// page number selects. Below 1280 px the layout is compact: the sidebar
// stays collapsed, and it stays so after the window is widened again until
// the toggle is pressed. After its first frame the view restores the stored
// online/offline mode.
class DesktopMainView : public QWidget {
    Q_OBJECT
public:
    explicit DesktopMainView(QWidget *parent = nullptr);

    // The sidebar's expanded choice.
    bool isSidebarExpanded() const { return m_isSidebarExpanded; }
    bool isCompact() const { return m_compact; }

    ModernSidebar *sidebar() const { return m_sidebar; }
    ModernHeader *header() const { return m_header; }
    PageHost *pageHost() const { return m_pageHost; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyLayout();
    void toggleSidebar();
    void collapseAfterFrame();
    QCoro::Task<> hydrate();

    bool m_isSidebarExpanded = true;
    bool m_compact = false;
    bool m_hydrationStarted = false;
    bool m_collapseScheduled = false;
    ModernSidebar *m_sidebar;
    ModernHeader *m_header;
    PageHost *m_pageHost;
    QVBoxLayout *m_column;
    // Where the page card's shadow was last painted.
    QRect m_shadowedCard;
};
