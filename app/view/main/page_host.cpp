#include "view/main/page_host.h"

#include "controller/drive_provider.h"
#include "framework/app_scope.h"
#include "framework/deferred_refresh.h"
#include "view/main/page_factory.h"
#include "widgets/main_view_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

// Paints the shell's background over the four corners outside the card's
// rounded outline, above the page, so the page looks clipped to the corners
// with smooth edges (child widgets can only be clipped to rectangles).
class PageHost::CornerCaps : public QWidget {
public:
    explicit CornerCaps(QWidget *parent)
        : QWidget(parent)
    {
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
        painter.fillPath(outside.subtracted(card), MainViewStyle::shellBackground);
    }
};

PageHost::PageHost(QWidget *parent)
    : QWidget(parent)
    , m_drive(AppScope::current()->get<DriveProvider>())
    , m_refresh(new DeferredRefresh(this, [this] { refresh(); }))
    , m_layout(new QVBoxLayout(this))
    , m_caps(new CornerCaps(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_refresh->listen(&m_drive);
    _jumpToPage(m_drive.currentPage(), m_drive);
}

void PageHost::refresh()
{
    _jumpToPage(m_drive.currentPage(), m_drive);
}

void PageHost::_jumpToPage(int page, const DriveProvider &drive)
{
    const PageKind kind = ::pageKind(page, drive.selectedCategory().has_value());
    if (m_page && kind == m_kind)
        return;
    if (m_page) {
        m_layout->removeWidget(m_page);
        m_page->hide();
        m_page->deleteLater();
    }
    m_kind = kind;
    m_page = PageFactory::create(kind, drive);
    m_page->setParent(this);
    m_layout->addWidget(m_page);
    m_page->show();
    m_caps->raise();
}

void PageHost::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(card, Qt::white);
}

void PageHost::resizeEvent(QResizeEvent *event)
{
    m_caps->setGeometry(rect());
    QWidget::resizeEvent(event);
}
