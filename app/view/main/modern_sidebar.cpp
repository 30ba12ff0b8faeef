/*
 * Paints a navy rounded panel holding a brand row, a toggle, the navigation items and Logout. Its
 * sizes come from SidebarMetrics for the window width and the expanded flag. applyMetrics restyles
 * every child, and while the sidebar is shown it animates the panel width through m_resize.
 * Navigation items call DriveProvider::updatePage, and refresh marks the item whose page is
 * current. The toggle only calls the owner's callback, and the owner calls setExpanded back.
 * Logout opens a dialog through the Navigator, and m_logoutRunning keeps it from opening twice.
 */
#include "view/main/modern_sidebar.h"

#include "controller/drive_provider.h"
#include "framework/app_scope.h"
#include "framework/curves.h"
#include "framework/deferred_refresh.h"
#include "framework/dialog_route.h"
#include "framework/navigator.h"
#include "utils/failure_text.h"
#include "view/main/logout_dialog.h"
#include "view/main/main_view_logging.h"
#include "view/main/session_logout.h"
#include "view/main/sidebar_item.h"
#include "widgets/focus_ring.h"
#include "widgets/icon_tile.h"
#include "widgets/main_view_style.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <utility>

namespace {

constexpr qreal panelRadius = 24;
constexpr int toggleSize = 36;
constexpr int toggleIconSize = 22;
constexpr int itemSpacing = 8;

// page is the number passed to updatePage and compared with currentPage in refresh.
struct NavEntry {
    const char *label;
    const char *icon;
    int page;
};

// Only these three page numbers can have a selected item.
constexpr NavEntry navEntries[] = {
    {"Home", "home", 1},
    {"Cloud Sync", "cloud_sync", 3},
    {"Settings", "settings", 6},
};

// A 1 px line in white at 12 % opacity.
QWidget *divider()
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, withOpacity(Qt::white, 0.12));
    line->setPalette(palette);
    return line;
}

// The corner radius follows the tile; a 40 px tile gets 11.2 px corners.
IconTile::Look brandLook(const SidebarMetrics &metrics)
{
    return {.size = metrics.brandTile,
            .iconSize = metrics.brandIcon,
            .radius = metrics.brandTile * 0.28,
            .fill = IconTile::diagonalGradient(MainViewStyle::lightBlue, MainViewStyle::brandBlue),
            .iconColor = Qt::white};
}

} // namespace

ModernSidebar::ModernSidebar(bool isExpanded, std::function<void()> onToggle, QWidget *parent)
    : QWidget(parent)
    , m_drive(AppScope::current()->get<DriveProvider>())
    , m_onToggle(std::move(onToggle))
    , m_isExpanded(isExpanded)
    , m_windowWidth(SidebarMetrics::smallBelow)
    , m_metrics(SidebarMetrics::forWindow(m_windowWidth, isExpanded))
    , m_shownPanelWidth(m_metrics.panelWidth)
    , m_refresh(new DeferredRefresh(this, [this] { refresh(); }))
    , m_resize(new QVariantAnimation(this))
    , m_column(new QVBoxLayout(this))
    , m_brandRow(new QHBoxLayout)
    , m_toggleRow(new QHBoxLayout)
    , m_brandTile(new IconTile(MainViewStyle::icon(QStringLiteral("folder")), brandLook(m_metrics)))
    , m_brandText(new TextMontserrat(QStringLiteral("Vandro"), {.size = 24, .color = Qt::white, .weight = 700}))
    , m_toggle(new QToolButton)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_resize->setDuration(resizeMs);
    m_resize->setEasingCurve(Curves::easeInOut());
    // Each animation step sets the fixed width, which moves the rest of the shell.
    connect(m_resize, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setShownPanelWidth(value.toInt()); });

    m_brandRow->setSpacing(12);
    m_brandRow->addWidget(m_brandTile);
    m_brandRow->addWidget(m_brandText);

    m_toggle->setObjectName(QStringLiteral("sidebarToggle"));
    m_toggle->setAutoRaise(true);
    m_toggle->setCursor(Qt::PointingHandCursor);
    m_toggle->setFixedSize(toggleSize, toggleSize);
    m_toggle->setIconSize(QSize(toggleIconSize, toggleIconSize));
    m_toggle->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 10px; background: transparent; }"
                                           "QToolButton:hover { background: rgba(255, 255, 255, 20); }"));
    FocusRing::attach(m_toggle, 10, MainViewStyle::navy);
    // The sidebar does not change itself here; the owner decides and calls setExpanded.
    connect(m_toggle, &QToolButton::clicked, this, [this] {
        if (m_onToggle)
            m_onToggle();
    });
    m_toggleRow->addWidget(m_toggle);

    m_column->setSpacing(0);
    m_column->addLayout(m_brandRow);
    m_column->addSpacing(12);
    m_column->addLayout(m_toggleRow);
    m_column->addSpacing(12);
    m_column->addWidget(divider());
    m_column->addSpacing(16);
    for (const NavEntry &entry : navEntries) {
        const int page = entry.page;
        auto *item = new SidebarItem(MainViewStyle::icon(QString::fromLatin1(entry.icon)), QString::fromLatin1(entry.label),
                                     false, [this, page] { m_drive.updatePage(page); });
        // Spacing goes only between items, not before the first one.
        if (!m_items.isEmpty())
            m_column->addSpacing(itemSpacing);
        m_column->addWidget(item);
        m_items.append(item);
        // m_itemPages runs beside m_items, entry for entry.
        m_itemPages.append(page);
    }
    m_column->addStretch(1);
    m_column->addWidget(divider());
    m_column->addSpacing(12);
    auto *logout = new SidebarItem(MainViewStyle::icon(QStringLiteral("logout")), QStringLiteral("Logout"), true,
                                   [this] { showLogoutDialog(); });
    m_column->addWidget(logout);
    // Logout joins m_items but not m_itemPages, so refresh, which counts by m_itemPages, never
    // selects it.
    m_items.append(logout);

    m_refresh->listen(&m_drive);
    // The sidebar is not shown yet here, so it jumps to its width without animating.
    applyMetrics();
    refresh();
}

SidebarItem *ModernSidebar::item(const QString &label) const
{
    // The first item with that exact text, or null if none has it.
    for (SidebarItem *item : m_items) {
        if (item->text() == label)
            return item;
    }
    return nullptr;
}

QAbstractButton *ModernSidebar::toggleButton() const
{
    return m_toggle;
}

bool ModernSidebar::showsBrandText() const
{
    // isHidden reports the label's own flag, even while the sidebar itself is not shown.
    return !m_brandText->isHidden();
}

void ModernSidebar::setExpanded(bool expanded)
{
    // An unchanged value returns early, so a running resize is not restarted.
    if (expanded == m_isExpanded)
        return;
    m_isExpanded = expanded;
    applyMetrics();
}

void ModernSidebar::setWindowWidth(int width)
{
    if (width == m_windowWidth)
        return;
    m_windowWidth = width;
    applyMetrics();
}

void ModernSidebar::refresh()
{
    const int page = m_drive.currentPage();
    // One item at most is marked; if the page is not listed, none is.
    for (qsizetype i = 0; i < m_itemPages.size(); ++i)
        m_items[i]->setSelected(m_itemPages[i] == page);
}

void ModernSidebar::applyMetrics()
{
    // The previous width decides below whether an animation is needed.
    const SidebarMetrics previous = m_metrics;
    m_metrics = SidebarMetrics::forWindow(m_windowWidth, m_isExpanded);

    const int inner = m_isExpanded ? 16 : 12;
    m_column->setContentsMargins(m_metrics.margin + inner, m_metrics.margin + 20, m_metrics.margin + inner,
                                 m_metrics.margin + 20);
    m_brandTile->setLook(brandLook(m_metrics));
    m_brandText->setVisible(m_isExpanded);
    m_brandRow->setAlignment(m_isExpanded ? Qt::AlignLeft : Qt::AlignHCenter);
    m_toggleRow->setAlignment(m_isExpanded ? Qt::AlignRight : Qt::AlignHCenter);
    const QString chevron = m_isExpanded ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right");
    // The chevron is tinted white at the screen's pixel ratio.
    m_toggle->setIcon(QIcon(tintedPixmap(MainViewStyle::icon(chevron), Qt::white, toggleIconSize, devicePixelRatioF())));
    for (SidebarItem *item : std::as_const(m_items))
        item->setExpanded(m_isExpanded);

    // Only a shown sidebar animates: it appears at its width at once.
    const bool still = m_metrics.panelWidth == previous.panelWidth && m_resize->state() != QAbstractAnimation::Running;
    if (still || !isVisible()) {
        m_resize->stop();
        setShownPanelWidth(m_metrics.panelWidth);
        return;
    }
    m_resize->stop();
    m_resize->setStartValue(m_shownPanelWidth);
    m_resize->setEndValue(m_metrics.panelWidth);
    m_resize->start();
}

void ModernSidebar::setShownPanelWidth(int width)
{
    m_shownPanelWidth = width;
    // The widget is the panel plus the margin on both sides; a 240 px panel with 12 px margins
    // gives 264 px.
    setFixedWidth(width + 2 * m_metrics.margin);
    update();
}

void ModernSidebar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The navy panel sits inset by the margin, so the rounded corners leave that margin clear.
    const QRectF panel = QRectF(rect()).marginsRemoved(QMarginsF(m_metrics.margin, m_metrics.margin, m_metrics.margin,
                                                                 m_metrics.margin));
    QPainterPath shape;
    shape.addRoundedRect(panel, panelRadius, panelRadius);
    painter.fillPath(shape, MainViewStyle::navy);
}

void ModernSidebar::showLogoutDialog()
{
    // A dialog or logout already in progress ignores further taps.
    if (m_logoutRunning)
        return;
    // The task is dropped; the coroutine clears the guard itself.
    QCoro::Task<> dialog = _showLogoutDialog();
}

QCoro::Task<> ModernSidebar::_showLogoutDialog()
{
    QPointer<ModernSidebar> self(this);
    Navigator *navigator = Navigator::of(this);
    // Without a navigator it returns before setting the guard, so a later tap can try again.
    if (!navigator)
        co_return;
    // Set before the first await, so taps while the dialog is open return early.
    m_logoutRunning = true;
    try {
        auto *route = new DialogRoute(new LogoutDialog, DialogRoute::ScrimTap::Closes);
        // The dialog's result: true from Logout, and no value from Cancel or a scrim tap, which
        // toBool reads as false.
        const QVariant confirmed = co_await navigator->push(route);
        // The sidebar may have been destroyed while the dialog was open.
        if (!self)
            co_return;
        if (confirmed.toBool()) {
            // SessionLogout gets a guarded pointer, because the sidebar may go away during logout.
            const QPointer<QWidget> from(self.data());
            co_await SessionLogout::run(from);
        }
    } catch (...) {
        qCDebug(lcMainView).noquote() << QStringLiteral("Logout dialog failed: %1").arg(failureText(std::current_exception()));
    }
    // Goes through self because this object may be gone; the guard is cleared after errors too.
    if (self)
        self->m_logoutRunning = false;
}
