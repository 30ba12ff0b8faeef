/*
 * Keeps one column widget centred inside a scroll area. A canvas as wide as the viewport holds the
 * column, and place() sizes both from the viewport and the column's size hints. The canvas is at
 * least as tall as the viewport, so a short column sits in the vertical middle. It grows to the
 * column's height plus both vertical margins, so a tall column scrolls. place() runs again on
 * every viewport resize and on every layout request from the canvas or the column, and m_placing
 * stops it from re-entering while it changes their geometry.
 */
#include "view/init_screen/centered_column.h"

#include "widgets/focus_scroll.h"

#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>

CenteredColumn::CenteredColumn(QWidget *parent)
    : QScrollArea(parent)
    , m_canvas(new QWidget)
    , m_column(new QWidget(m_canvas))
    , m_layout(new QVBoxLayout(m_column))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // place() sets the canvas size itself. A resizable widget would be stretched by the scroll
    // area to the viewport's size instead.
    setWidgetResizable(false);
    // The area takes whatever room its parent's layout gives it, rather than asking for the
    // column's size hint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setWidget(m_canvas);
    FocusScroll::holdControls(this);
    // Transparent: the page, or the branding panel's gradient, shows through.
    viewport()->setAutoFillBackground(false);
    m_canvas->setAutoFillBackground(false);
    // Both filters feed eventFilter, which re-places the column when either widget's layout asks
    // for a new size.
    m_canvas->installEventFilter(this);
    m_column->installEventFilter(this);
}

void CenteredColumn::setMetrics(int horizontalMargin, int verticalMargin, int maxWidth)
{
    m_horizontalMargin = horizontalMargin;
    m_verticalMargin = verticalMargin;
    m_maxWidth = maxWidth;
    place();
}

bool CenteredColumn::eventFilter(QObject *watched, QEvent *event)
{
    // The column's content changed its size (an error box, a message).
    if ((watched == m_column || watched == m_canvas) && event->type() == QEvent::LayoutRequest)
        place();
    return QScrollArea::eventFilter(watched, event);
}

bool CenteredColumn::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Resize)
        place();
    return QScrollArea::viewportEvent(event);
}

void CenteredColumn::place()
{
    // Changing the canvas and column geometry below can lead back into place(). The flag turns
    // that nested call into a no-op.
    if (m_placing)
        return;
    m_placing = true;
    const int areaWidth = viewport()->width();
    const int columnWidth = columnWidthFor(areaWidth);
    const int columnHeight = columnHeightFor(columnWidth);
    // Example: with a 600 px tall viewport, a 700 px column and 24 px margins, the canvas is 748
    // px and the column starts at y 24. With a 300 px column, the canvas stays 600 px and the
    // column starts at y 150.
    const int canvasHeight = qMax(viewport()->height(), columnHeight + 2 * m_verticalMargin);
    m_canvas->resize(areaWidth, canvasHeight);
    // Horizontal centring: a 1000 px area and a 400 px column give x = 300.
    m_column->setGeometry((areaWidth - columnWidth) / 2, (canvasHeight - columnHeight) / 2, columnWidth,
                          columnHeight);
    m_placing = false;
}

int CenteredColumn::contentHeightFor(int areaWidth) const
{
    return columnHeightFor(columnWidthFor(areaWidth)) + 2 * m_verticalMargin;
}

int CenteredColumn::columnWidthFor(int areaWidth) const
{
    // Example: maxWidth 400, margins 80, area 500 gives wanted = min(400, 340) = 340. If the
    // content's minimum is 380, needed is 380 and wins, so each side margin shrinks to 60.
    const int wanted = qMin(m_maxWidth, areaWidth - 2 * m_horizontalMargin);
    // The margins give way before the column's content is cut.
    const int needed = qMin(areaWidth, m_column->minimumSizeHint().width());
    // If the area is narrower than both margins, wanted goes negative; the outer qMax keeps the
    // width at zero or more.
    return qMax(0, qMax(wanted, needed));
}

int CenteredColumn::columnHeightFor(int columnWidth) const
{
    // Wrapping content reports a height for the given width; otherwise the plain size hint is
    // used. Either way the result is never below the minimum hint.
    const int wanted = m_column->hasHeightForWidth() ? m_column->heightForWidth(columnWidth)
                                                     : m_column->sizeHint().height();
    return qMax(wanted, m_column->minimumSizeHint().height());
}
