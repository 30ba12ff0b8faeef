#pragma once

#include "view/main/sidebar_metrics.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>

class DeferredRefresh;
class DriveProvider;
class IconTile;
class QAbstractButton;
class QHBoxLayout;
class QToolButton;
class QVBoxLayout;
class QVariantAnimation;
class SidebarItem;
class TextMontserrat;

// The navigation panel at the left of the main view: the brand, the
// collapse toggle, the items Home, Cloud Sync and Settings, which switch the
// page, and Logout, which asks for confirmation and ends the session. The
// item of the page shown is selected; width changes animate.
class ModernSidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int resizeMs = 200;

    ModernSidebar(bool isExpanded, std::function<void()> onToggle, QWidget *parent = nullptr);

    bool isExpanded() const { return m_isExpanded; }
    void setExpanded(bool expanded);
    // The width of the window the sidebar stands in.
    void setWindowWidth(int width);

    const SidebarMetrics &metrics() const { return m_metrics; }
    // The panel's width now; it reaches metrics().panelWidth when a
    // width change has finished animating.
    int shownPanelWidth() const { return m_shownPanelWidth; }

    // Home, Cloud Sync, Settings and Logout, in this order.
    const QList<SidebarItem *> &items() const { return m_items; }
    SidebarItem *item(const QString &label) const;
    QAbstractButton *toggleButton() const;
    bool showsBrandText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void applyMetrics();
    void setShownPanelWidth(int width);
    void showLogoutDialog();
    QCoro::Task<> _showLogoutDialog();

    DriveProvider &m_drive;
    std::function<void()> m_onToggle;
    bool m_isExpanded;
    int m_windowWidth;
    SidebarMetrics m_metrics;
    int m_shownPanelWidth;
    bool m_logoutRunning = false;

    DeferredRefresh *m_refresh;
    QVariantAnimation *m_resize;
    QVBoxLayout *m_column;
    QHBoxLayout *m_brandRow;
    QHBoxLayout *m_toggleRow;
    IconTile *m_brandTile;
    TextMontserrat *m_brandText;
    QToolButton *m_toggle;
    QList<SidebarItem *> m_items;
    QList<int> m_itemPages;
};
