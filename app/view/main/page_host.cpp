/*
 * Hosts the current page inside a white rounded card and swaps it when the page number's kind
 * changes. The constructor subscribes a DeferredRefresh to DriveProvider, and its refresh re-reads
 * the page number and calls _jumpToPage. That call keeps the page when the kind is unchanged, and
 * otherwise hides the old page, schedules its deletion and builds a new one through PageFactory.
 * CornerCaps is a child kept on top and sized to the host, painting the corners outside the card
 * over the page.
 */
#include "view/main/page_host.h"

#include "controller/drive_provider.h"
#include "framework/app_scope.h"
#include "framework/deferred_refresh.h"
#include "view/main/page_factory.h"
#include "widgets/main_view_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Ring count and downward shift in pixels; shadowBounds grows the card by the same amounts.
constexpr int shadowLayers = 14;
constexpr int shadowDrop = 4;

} // namespace

// Paints the shell's background and the card's shadow over the four corners
// outside the card's rounded outline, above the page, so the page looks
// clipped to the corners with smooth edges (child widgets can only be
// clipped to rectangles).
class PageHost::CornerCaps : public QWidget {
public:
    explicit CornerCaps(QWidget *parent)
        : QWidget(parent)
    {
        // The caps cover the whole page, so clicks must pass through them to it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outside;
        outside.addRect(QRectF(rect()));
        QPainterPath card;
        card.addRoundedRect(QRectF(rect()), radius, radius);
        const QPainterPath corners = outside.subtracted(card);
        painter.fillPath(corners, MainViewStyle::shellBackground);
        // The clip limits the shadow rings to the corner slivers, where the card itself is not.
        painter.setClipPath(corners);
        paintShadow(painter, QRectF(rect()));
    }
};

void PageHost::paintShadow(QPainter &painter, const QRectF &card)
{
    painter.setPen(Qt::NoPen);
    // Each ring is nearly transparent; where all 14 overlap, next to the card, the alpha compounds
    // to about 39 of 255.
    painter.setBrush(QColor(15, 23, 42, 3));
    for (int i = shadowLayers; i >= 1; --i)
        painter.drawRoundedRect(card.adjusted(-i, -i + shadowDrop, i, i + shadowDrop), radius + i, radius + i);
}

QRect PageHost::shadowBounds(const QRect &card)
{
    // One pixel beyond the widest ring: 15 to each side, 11 above and 19 below the card.
    return card.adjusted(-shadowLayers - 1, -shadowLayers + shadowDrop - 1, shadowLayers + 1,
                         shadowLayers + shadowDrop + 1);
}

PageHost::PageHost(QWidget *parent)
    : QWidget(parent)
    , m_drive(AppScope::current()->get<DriveProvider>())
    , m_refresh(new DeferredRefresh(this, [this] { refresh(); }))
    , m_layout(new QVBoxLayout(this))
    , m_caps(new CornerCaps(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_refresh->listen(&m_drive);
    // The current page is shown at once rather than on the first refresh.
    _jumpToPage(m_drive.currentPage(), m_drive);
}

void PageHost::refresh()
{
    _jumpToPage(m_drive.currentPage(), m_drive);
}

void PageHost::_jumpToPage(int page, const DriveProvider &drive)
{
    const PageKind kind = ::pageKind(page, drive.selectedCategory().has_value());
    // The same kind keeps the page and its state; for example, page 5 and page 51 without a
    // category both keep the categories page.
    if (m_page && kind == m_kind)
        return;
    if (m_page) {
        m_layout->removeWidget(m_page);
        m_page->hide();
        // The page is hidden now so it stops drawing, and is freed by the event loop later.
        m_page->deleteLater();
    }
    m_kind = kind;
    m_page = PageFactory::create(kind, drive);
    m_page->setParent(this);
    m_layout->addWidget(m_page);
    m_page->show();
    // The new page is stacked above the caps, so the caps are raised again to stay on top.
    m_caps->raise();
}

void PageHost::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), radius, radius);
    // Only the card is filled; the corners outside it are painted by CornerCaps over the page.
    painter.fillPath(card, Qt::white);
}

void PageHost::resizeEvent(QResizeEvent *event)
{
    // The caps are not in the layout, so they are sized by hand to cover the host.
    m_caps->setGeometry(rect());
    QWidget::resizeEvent(event);
}
