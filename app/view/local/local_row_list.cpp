/*
 * Draws a virtual list of fixed-height rows. Each row's geometry is computed from its index and
 * the scroll value, and the RowAt callback is asked only for rows inside the repainted region.
 * setRows() sets the count and callback and resets hover and press state, and updateScrollRange()
 * derives the scroll range from the count. Paint passes also drive animation: selectedness()
 * remembers each path's last selected state and change time, and rows mid-fade or waiting for a
 * picture are collected into a region that m_motion repaints every 33 ms until nothing moves.
 * Mouse handlers hit-test through targetAt() and turn a press and release on the same target into
 * a tap signal, or a hold into longPressed.
 */
#include "view/local/local_row_list.h"

#include "utils/colors.h"
#include "view/local/local_check_box.h"
#include "view/local/local_page_style.h"
#include "widgets/tinted_pixmap.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

using namespace LocalPageStyle;

// One row plus the gap under it, 72 + 8 = 80 px: the distance from one row's top to the next.
constexpr int stride = rowHeight + rowGap;
constexpr int iconSize = 20;
constexpr int ringSize = 20;
// The waiting ring makes one full turn per second.
constexpr int spinPeriodMs = 1000;
// About 30 repaints a second while anything moves.
constexpr int motionIntervalMs = 33;
// Rows seen are remembered for their fades; beyond this many the memory
// starts afresh (the rows then show their look without a fade).
constexpr qsizetype shownMemory = 4096;

// Negative widths are clamped to zero, so a squeezed column passes a valid width to elidedText.
QString elided(const QFontMetrics &metrics, const QString &text, int width)
{
    return metrics.elidedText(text, Qt::ElideRight, qMax(0, width));
}

QFont nameFont()
{
    return LocalPageStyle::font(15, QFont::DemiBold);
}

} // namespace

// Horizontal scrolling is off because rows always span the viewport width. Viewport mouse tracking
// feeds hover updates with no button held, and the wheel's single step is half a row (40 px).
LocalRowList::LocalRowList(const LocalColumns::Plan &columns, QStringList buttonIcons, int tileSize, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_plan(columns)
    , m_buttonIcons(std::move(buttonIcons))
    , m_tileSize(tileSize)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(stride / 2);
    m_clock.start();
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(longPressMs);
    // Fires once, 500 ms after a press on a row. It does nothing if the press was cleared
    // meanwhile, and setting m_longPressFired stops the matching release from also emitting a tap.
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        if (m_pressed.row < 0)
            return;
        m_longPressFired = true;
        emit longPressed(m_pressed.row);
    });
    m_motion.setInterval(motionIntervalMs);
    // Each tick repaints only the region the last paint marked as moving, not the whole viewport.
    connect(&m_motion, &QTimer::timeout, this, [this] { viewport()->update(m_moving); });
}

void LocalRowList::setColumns(const LocalColumns::Plan &columns)
{
    m_plan = columns;
    viewport()->update();
}

// Hover and press hold indices into the previous list, so they are cleared, and a long press
// pending on an old row is cancelled.
void LocalRowList::setRows(int count, RowAt rowAt)
{
    m_count = count;
    m_rowAt = std::move(rowAt);
    m_hover = {};
    m_pressed = {};
    m_longPress.stop();
    updateScrollRange();
    viewport()->update();
}

void LocalRowList::refresh()
{
    viewport()->update();
}

// For example, index 3 at scroll value 100 starts at 3 * 80 - 100 = 140 px.
int LocalRowList::rowTop(int index) const
{
    return index * stride - verticalScrollBar()->value();
}

QRect LocalRowList::rowRect(int index) const
{
    return QRect(0, rowTop(index), viewport()->width(), rowHeight);
}

LocalColumns LocalRowList::columnsAt() const
{
    return LocalColumns(m_plan, viewport()->width());
}

QRect LocalRowList::checkRect(int index) const
{
    const QRect row = rowRect(index);
    // QRect::center() of a 72 px row is top + 35 because bottom() is top + 71. Adding 1 places the
    // 20 px box at top + 26, centred on top + 36.
    return QRect(columnsAt().checkLeft(), row.center().y() - checkSize / 2 + 1, checkSize, checkSize);
}

QRect LocalRowList::buttonRect(int index, int button) const
{
    const QRect row = rowRect(index);
    const int size = LocalColumns::buttonSize;
    return QRect(columnsAt().buttonLeft(button), row.center().y() - size / 2 + 1, size, size);
}

// Converts the point to content y and divides by the stride; the y < 0 test is needed because
// integer division would map -5 to row 0. At scroll 0, y = 150 gives row 1 (150 % 80 = 70 < 72),
// while y = 155 falls in the 8 px gap (75) and gives -1, as do points past the last row or outside
// the width.
int LocalRowList::rowAt(const QPoint &pos) const
{
    const int y = pos.y() + verticalScrollBar()->value();
    if (y < 0 || pos.x() < 0 || pos.x() >= viewport()->width())
        return -1;
    const int index = y / stride;
    if (index >= m_count || y % stride >= rowHeight)
        return -1;
    return index;
}

LocalRowList::Target LocalRowList::targetAt(const QPoint &pos) const
{
    const int row = rowAt(pos);
    if (row < 0)
        return {};
    // The tap area of the check box is a little larger than the box.
    if (checkRect(row).adjusted(-8, -8, 8, 8).contains(pos))
        return {row, checkPart};
    // Buttons are checked only after the enlarged check box, in their order, and anything else in
    // the row counts as the row itself.
    for (int button = 0; button < m_buttonIcons.size(); ++button) {
        if (buttonRect(row, button).contains(pos))
            return {row, button};
    }
    return {row, rowPart};
}

void LocalRowList::updateScrollRange()
{
    // The content is the rows and the gaps between them, with no gap after the last. Ten rows are
    // 10 * 80 - 8 = 792 px, so a 500 px viewport scrolls from 0 to 292.
    const int content = m_count > 0 ? m_count * stride - rowGap : 0;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, qMax(0, content - viewport()->height()));
}

void LocalRowList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

// A path seen for the first time gets a change time a whole fade ago, so it draws at once in its
// final look. A later flip of row.selected restarts its clock. Progress runs from 0 to 1 over 150
// ms and is inverted for deselection: 75 ms after either change gives 0.5, and 150 ms after
// deselecting gives 0. Rows sharing a path share one state.
qreal LocalRowList::selectedness(const LocalRow &row)
{
    const qint64 now = m_clock.elapsed();
    // Past 4096 remembered paths the memory is dropped wholesale, and rows drawn afterwards start
    // in their final look.
    if (m_shown.size() > shownMemory)
        m_shown.clear();
    auto shown = m_shown.find(row.path);
    if (shown == m_shown.end())
        shown = m_shown.insert(row.path, ShownState{row.selected, now - fadeMs});
    else if (shown->selected != row.selected)
        *shown = ShownState{row.selected, now};
    const qreal progress = std::clamp(qreal(now - shown->changedAt) / fadeMs, qreal(0), qreal(1));
    return row.selected ? progress : 1 - progress;
}

void LocalRowList::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // With nothing to draw the motion timer is stopped, so it does not keep ticking after the rows
    // are cleared.
    if (m_count == 0 || !m_rowAt) {
        m_motion.stop();
        return;
    }
    const LocalColumns columns = columnsAt();
    // Example: scroll 100 and height 500 give first = 100 / 80 = 1 and last = 600 / 80 = 7,
    // clamped to the last row; the last may be only partly visible.
    const int first = qMax(0, verticalScrollBar()->value() / stride);
    const int last = qMin(m_count - 1, (verticalScrollBar()->value() + viewport()->height()) / stride);
    // What changes from frame to frame: fading rows and spinning rings.
    QRegion moving;
    for (int index = first; index <= last; ++index) {
        const QRect rect = rowRect(index);
        // Rows outside the damaged region are skipped before the callback runs, so a motion tick
        // that repaints one row reads only that row.
        if (!event->region().intersects(rect))
            continue;
        const LocalRow row = m_rowAt(index);
        const qreal look = selectedness(row);
        // A fading row repaints whole, while a waiting ring repaints only its tile.
        if (look > 0 && look < 1)
            moving += rect;
        else if (row.tile.look == LocalRowTile::Look::waiting)
            moving += tileRect(index, columns);
        paintRow(painter, row, {rect, index, look}, columns);
    }
    // The region is rebuilt on every paint, so the timer stops as soon as a pass finds no fade and
    // no waiting tile.
    m_moving = moving;
    if (!moving.isEmpty() && !m_motion.isActive())
        m_motion.start();
    else if (moving.isEmpty())
        m_motion.stop();
}

void LocalRowList::paintRow(QPainter &painter, const LocalRow &row, const Place &place, const LocalColumns &columns)
{
    const QRect &rect = place.rect;
    const int index = place.index;
    const qreal look = place.selectedness;
    // The hovered row rests on the surface colour and the others rest on white; the fade blends
    // from that rest colour to the tint.
    const QColor rest = m_hover.row == index ? surface : QColor(Qt::white);
    // The accent over white at 5 %, opaque.
    const QColor tint = blend(Qt::white, accent, 0.05);
    // The outline thickens from 1 to 1.5 px as the row turns selected, and the rectangle is inset
    // by half the pen so the stroke stays inside the row.
    const qreal border = 1 + 0.5 * look;
    painter.setPen(QPen(blend(outline, accent, look), border));
    painter.setBrush(blend(rest, tint, look));
    painter.drawRoundedRect(QRectF(rect).adjusted(border / 2, border / 2, -border / 2, -border / 2), 12, 12);

    paintLocalCheckBox(painter, QRectF(checkRect(index)), row.selected);

    const QRect tile = tileRect(index, columns);
    paintTile(painter, row.tile, tile);

    const int textLeft = this->textLeft(columns);
    const int textWidth = columns.nameRight() - textLeft;
    painter.setFont(nameFont());
    painter.setPen(accent);
    const QFontMetrics nameMetrics(nameFont());
    // Without a detail line the name is centred in the row. With one, the name, a 2 px gap and the
    // detail are centred together as a block.
    if (row.detail.isEmpty()) {
        painter.drawText(QRect(textLeft, rect.top(), textWidth, rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         nameIn(row.name, columns));
    } else {
        const QFont detailFont = LocalPageStyle::font(12, QFont::Medium);
        const int nameHeight = nameMetrics.height();
        const int detailHeight = QFontMetrics(detailFont).height();
        const int top = rect.center().y() - (nameHeight + 2 + detailHeight) / 2 + 1;
        painter.drawText(QRect(textLeft, top, textWidth, nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         nameIn(row.name, columns));
        painter.setFont(detailFont);
        painter.setPen(faint);
        painter.drawText(QRect(textLeft, top + nameHeight + 2, textWidth, detailHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, elided(QFontMetrics(detailFont), row.detail, textWidth));
    }

    const QFont columnFont = LocalPageStyle::font(14);
    painter.setFont(columnFont);
    painter.setPen(slate);
    const QFontMetrics columnMetrics(columnFont);
    // Draws only as many cells as both the plan and the row have; surplus texts or columns are
    // left out.
    for (int column = 0; column < columns.middleLefts().size() && column < row.columns.size(); ++column) {
        const QRect cell(columns.middleLefts()[column], rect.top(), columns.middleWidths()[column], rect.height());
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, elided(columnMetrics, row.columns[column], cell.width()));
    }

    for (int button = 0; button < m_buttonIcons.size(); ++button) {
        const QRect box = buttonRect(index, button);
        // Only the hovered button of the hovered row gets the rounded outline-coloured backdrop.
        if (m_hover == Target{index, button}) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(outline);
            painter.drawRoundedRect(QRectF(box), 8, 8);
        }
        const QPixmap icon = symbol(m_buttonIcons[button], slate, iconSize);
        painter.drawPixmap(box.center().x() - iconSize / 2 + 1, box.center().y() - iconSize / 2 + 1, icon);
    }
}

void LocalRowList::paintTile(QPainter &painter, const LocalRowTile &tile, const QRect &rect)
{
    // The corner radius is a quarter of the tile width, for example 12 px for a 48 px tile.
    const qreal radius = rect.width() * 0.25;
    // A picture look with a null image falls through to the tinted tile and, not being a symbol,
    // gets the ring drawn below.
    if (tile.look == LocalRowTile::Look::picture && !tile.picture.isNull()) {
        // A light shadow under the picture.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 14));
        painter.drawRoundedRect(QRectF(rect).translated(0, 2), radius, radius);
        painter.setBrush(QColor(0, 0, 0, 10));
        painter.drawRoundedRect(QRectF(rect).translated(0, 1).adjusted(-1, 0, 1, 1), radius, radius);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect), radius, radius);
        painter.save();
        painter.setClipPath(clip);
        // The image is scaled to cover the tile while keeping its aspect ratio, then centred, and
        // the rounded clip trims the overflow. A 200x100 image on a 48 px tile becomes 96x48.
        const QSize covering = tile.picture.size().scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
        const QRect target(rect.center().x() - covering.width() / 2 + 1, rect.center().y() - covering.height() / 2 + 1,
                           covering.width(), covering.height());
        painter.drawImage(target, tile.picture);
        painter.restore();
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(tile.color, 0.15));
    painter.drawRoundedRect(QRectF(rect), radius, radius);
    if (tile.look == LocalRowTile::Look::symbol) {
        const int size = rect.width() / 2;
        const QPixmap icon = symbol(tile.icon, tile.color, size);
        painter.drawPixmap(rect.center().x() - size / 2 + 1, rect.center().y() - size / 2 + 1, icon);
        return;
    }
    const QRectF ring(rect.center().x() - ringSize / 2.0 + 1, rect.center().y() - ringSize / 2.0 + 1, ringSize,
                      ringSize);
    // turn is the fraction of the current second. Qt arc angles are in sixteenths of a degree, so
    // at 250 ms the 100-degree arc starts at -90 degrees, and the start moves clockwise as time
    // passes.
    const qreal turn = qreal(m_clock.elapsed() % spinPeriodMs) / spinPeriodMs;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(withOpacity(tile.color, 0.2), 2.5));
    // Insetting by half the 2.5 px pen keeps the stroke inside the 20 px ring square.
    painter.drawEllipse(ring.adjusted(1.25, 1.25, -1.25, -1.25));
    painter.setPen(QPen(tile.color, 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(ring.adjusted(1.25, 1.25, -1.25, -1.25), int(-turn * 360 * 16), 100 * 16);
}

QRect LocalRowList::tileRect(int index, const LocalColumns &columns) const
{
    const QRect row = rowRect(index);
    return QRect(columns.nameLeft(), row.center().y() - m_tileSize / 2 + 1, m_tileSize, m_tileSize);
}

int LocalRowList::textLeft(const LocalColumns &columns) const
{
    // The name and detail start 12 px to the right of the tile.
    return columns.nameLeft() + m_tileSize + 12;
}

QString LocalRowList::nameIn(const QString &name, const LocalColumns &columns) const
{
    return elided(QFontMetrics(nameFont()), name, columns.nameRight() - textLeft(columns));
}

QString LocalRowList::shownName(int index) const
{
    return nameIn(m_rowAt(index).name, columnsAt());
}

// Measures the widest name with fractional metrics and rounds up. It then adds the parts laid out
// for a zero-width row: the offset up to the text before the name, and widthAfterName() after it.
int LocalRowList::widthShowingWhole(const QStringList &names) const
{
    const QFontMetricsF metrics(nameFont());
    qreal widest = 0;
    for (const QString &name : names)
        widest = std::max(widest, metrics.horizontalAdvance(name));
    const LocalColumns columns(m_plan, 0);
    return textLeft(columns) + int(std::ceil(widest)) + columns.widthAfterName();
}

QPixmap LocalRowList::symbol(const QString &name, const QColor &color, int size)
{
    // The key combines name, ARGB colour, size and device pixel ratio, so a screen with another
    // ratio gets freshly rendered pixmaps instead of reused ones.
    const QString key = QStringLiteral("%1 %2 %3 %4").arg(name, color.name(QColor::HexArgb)).arg(size).arg(devicePixelRatioF());
    if (const auto made = m_symbols.constFind(key); made != m_symbols.cend())
        return *made;
    const QPixmap pixmap = tintedPixmap(LocalPageStyle::icon(name), color, size, devicePixelRatioF());
    m_symbols.insert(key, pixmap);
    return pixmap;
}

void LocalRowList::setHover(const Target &target)
{
    if (target == m_hover)
        return;
    m_hover = target;
    // A pointing hand shows over any row, and the arrow shows over gaps and empty space.
    viewport()->setCursor(target.row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    viewport()->update();
}

void LocalRowList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    // The press target is kept so the release can tell whether it ended on the same part.
    m_pressed = targetAt(event->position().toPoint());
    m_pressPos = event->position().toPoint();
    m_longPressFired = false;
    if (m_pressed.row >= 0)
        m_longPress.start();
}

void LocalRowList::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Moving more than 8 px (Manhattan length) cancels the long press but not the tap; the release
    // still compares targets.
    if (m_longPress.isActive() && (pos - m_pressPos).manhattanLength() > 8)
        m_longPress.stop();
    setHover(targetAt(pos));
}

void LocalRowList::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    m_longPress.stop();
    const Target pressed = m_pressed;
    m_pressed = {};
    // No tap is emitted when the long press already fired, the press was outside every row, or the
    // release lands on another part, for example pressing a button and releasing on the row body.
    if (m_longPressFired || pressed.row < 0 || !(targetAt(event->position().toPoint()) == pressed))
        return;
    if (pressed.part == checkPart)
        emit checkTapped(pressed.row);
    else if (pressed.part == rowPart)
        emit rowTapped(pressed.row);
    else
        emit buttonTapped(pressed.row, pressed.part);
}

// Upward turns while already at the top add up in m_pull. Reaching 240 units (two standard
// 120-unit notches) emits refreshRequested and starts over, and any other turn resets the count.
// The event is always passed on, so ordinary scrolling still happens.
void LocalRowList::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta > 0 && verticalScrollBar()->value() == verticalScrollBar()->minimum()) {
        m_pull += delta;
        if (m_pull >= pullDistance) {
            m_pull = 0;
            emit refreshRequested();
        }
    } else {
        m_pull = 0;
    }
    QAbstractScrollArea::wheelEvent(event);
}

bool LocalRowList::viewportEvent(QEvent *event)
{
    // Leaving the viewport clears hover, so no row or button stays highlighted.
    if (event->type() == QEvent::Leave)
        setHover({});
    return QAbstractScrollArea::viewportEvent(event);
}
