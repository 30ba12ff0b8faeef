/*
 * Builds the shell with the sidebar at the left and a column holding the header and the page host
 * beside it. On every show and resize it picks a ShellLayout from the width and the user's sidebar
 * choice. An event filter on the page host repaints the card's shadow, which this widget paints
 * outside the card. When the layout is compact, the sidebar choice is cleared on the next
 * event-loop pass. The first show queues DriveProvider's hydrateDesktopMode once.
 */
#include "view/main/desktop_main_view.h"

#include "controller/drive_provider.h"
#include "framework/app_scope.h"
#include "utils/failure_text.h"
#include "view/main/main_view_logging.h"
#include "view/main/modern_header.h"
#include "view/main/modern_sidebar.h"
#include "view/main/page_host.h"
#include "view/main/shell_layout.h"
#include "widgets/main_view_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

DesktopMainView::DesktopMainView(QWidget *parent)
    : QWidget(parent)
    , m_sidebar(new ModernSidebar(true, [this] { toggleSidebar(); }))
    , m_header(new ModernHeader)
    , m_pageHost(new PageHost)
    , m_column(new QVBoxLayout)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_sidebar);
    m_column->addWidget(m_header);
    m_column->addWidget(m_pageHost, 1);
    row->addLayout(m_column, 1);
    // Moves and resizes of the card reach eventFilter, which repaints its shadow.
    m_pageHost->installEventFilter(this);
    applyLayout();
}

bool DesktopMainView::eventFilter(QObject *watched, QEvent *event)
{
    // The shadow lies outside the card, where moving the card repaints
    // nothing: its old and new places are repainted here.
    if (watched == m_pageHost && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        const QRect card = m_pageHost->geometry();
        if (card != m_shadowedCard) {
            // The old and new shadow bounds are repainted together; a card moved 100 px right gets
            // its old shadow erased and its new one drawn.
            update(QRegion(PageHost::shadowBounds(m_shadowedCard)) + PageHost::shadowBounds(card));
            m_shadowedCard = card;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DesktopMainView::applyLayout()
{
    // m_isSidebarExpanded is the user's choice, and layout.sidebarExpanded is what the current
    // width allows.
    const ShellLayout layout = ShellLayout::forWidth(width(), m_isSidebarExpanded);
    m_compact = layout.compact;
    m_column->setContentsMargins(layout.columnPadding);
    m_column->setSpacing(layout.headerGap);
    m_sidebar->setWindowWidth(width());
    m_sidebar->setExpanded(layout.sidebarExpanded);
    // Only a shown view decides: before it has its real width it is not
    // narrow, only not yet laid out.
    if (isVisible() && layout.compact && m_isSidebarExpanded)
        collapseAfterFrame();
}

void DesktopMainView::collapseAfterFrame()
{
    // At most one collapse is pending at a time.
    if (m_collapseScheduled)
        return;
    m_collapseScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_collapseScheduled = false;
        // The view may have been hidden, or the choice toggled off, before this ran.
        if (!isVisible() || !m_isSidebarExpanded)
            return;
        // The choice itself is cleared, which keeps the sidebar collapsed after the window widens
        // again.
        m_isSidebarExpanded = false;
        applyLayout();
    });
}

void DesktopMainView::toggleSidebar()
{
    m_isSidebarExpanded = !m_isSidebarExpanded;
    applyLayout();
}

void DesktopMainView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    applyLayout();
    if (m_hydrationStarted)
        return;
    m_hydrationStarted = true;
    // Hydration starts on the next event-loop pass after the first show; the task is dropped.
    QTimer::singleShot(0, this, [this] { QCoro::Task<> task = hydrate(); });
}

void DesktopMainView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyLayout();
}

void DesktopMainView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), MainViewStyle::shellBackground);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shadow is drawn on this widget around the page host's current geometry.
    PageHost::paintShadow(painter, QRectF(m_pageHost->geometry()));
}

QCoro::Task<> DesktopMainView::hydrate()
{
    try {
        co_await AppScope::current()->get<DriveProvider>().hydrateDesktopMode();
    } catch (...) {
        qCDebug(lcMainView).noquote() << QStringLiteral("hydrateDesktopMode error: %1")
                                             .arg(failureText(std::current_exception()));
    }
}
