/*
 * Draws round colour swatches in a sideways-scrolling area and lets the user pick one by click or
 * keyboard. FolderColorRow holds the palette, the chosen colour and the keyboard cursor m_current.
 * Its inner Swatches widget reads these through its back pointer to paint and to hit-test, and
 * both use swatchRect, so drawing and clicks agree. Picking goes through choose, which marks the
 * colour and emits chosen; setCurrent moves the ring and scrolls it into view.
 */
#include "view/details/folder_color_row.h"

#include "utils/colors.h"
#include "widgets/focus_ring.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace {
// Around a swatch, the room its focus ring takes.
constexpr int ringRoom = 2;
} // namespace

class FolderColorRow::Swatches : public QWidget {
public:
    explicit Swatches(FolderColorRow *row)
        : m_row(row)
    {
        setCursor(Qt::PointingHandCursor);
        const int count = int(row->m_palette.size());
        // The width covers every swatch, the gaps between them and ring room at both ends: three
        // swatches give 3*36 + 2*10 + 4 = 132 px wide and 40 px high.
        setFixedSize(count * swatchSide + std::max(0, count - 1) * swatchGap + 2 * ringRoom,
                     swatchSide + 2 * ringRoom);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < m_row->m_palette.size(); ++i) {
            const QString &text = m_row->m_palette.at(i);
            const QRectF swatch(m_row->swatchRect(i));
            p.setPen(Qt::NoPen);
            // A palette entry that fromHex cannot read is painted black.
            p.setBrush(fromHex(text).value_or(Qt::black));
            p.drawEllipse(swatch);
            if (m_row->m_selected && *m_row->m_selected == text) {
                // The tick is laid out on a 24-unit grid scaled to the swatch, so a 36 px swatch
                // gives a unit of 1.5 px.
                const qreal unit = swatch.width() / 24.0;
                QPainterPath tick;
                tick.moveTo(swatch.topLeft() + QPointF(6.5, 12.5) * unit);
                tick.lineTo(swatch.topLeft() + QPointF(10.5, 16.5) * unit);
                tick.lineTo(swatch.topLeft() + QPointF(17.5, 8.5) * unit);
                p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(Qt::NoBrush);
                p.drawPath(tick);
            }
            // The ring shows only while the row itself has focus; focusOutEvent repaints so that
            // it goes away.
            if (i == m_row->m_current && m_row->hasFocus()) {
                const QRectF around = swatch.adjusted(-3, -3, 3, 3);
                FocusRing::paint(p, around, around.width() / 2, Qt::white);
            }
        }
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        for (int i = 0; i < m_row->m_palette.size(); ++i) {
            // The release point is in the Swatches widget's coordinates, the same space swatchRect
            // uses.
            if (m_row->swatchRect(i).contains(event->position().toPoint())) {
                m_row->choose(i);
                return;
            }
        }
    }

private:
    FolderColorRow *m_row;
};

FolderColorRow::FolderColorRow(const QStringList &palette, QWidget *parent)
    : QScrollArea(parent)
    , m_palette(palette)
{
    setFrameShape(QFrame::NoFrame);
    // Not resizable, so the swatches keep their fixed width and the scroll bar has something to
    // scroll.
    setWidgetResizable(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // The keys work it; a tap only chooses.
    setFocusPolicy(Qt::TabFocus);
    setWidget(new Swatches(this));
    widget()->setAutoFillBackground(false);
    setFixedHeight(widget()->height() + horizontalScrollBar()->sizeHint().height() + 4);
}

void FolderColorRow::setSelected(const std::optional<QString> &colour)
{
    m_selected = colour;
    widget()->update();
}

QRect FolderColorRow::swatchRect(int index) const
{
    return QRect(ringRoom + index * (swatchSide + swatchGap), ringRoom, swatchSide, swatchSide);
}

void FolderColorRow::choose(int index)
{
    setSelected(m_palette.at(index));
    emit chosen(m_palette.at(index));
}

void FolderColorRow::setCurrent(int index)
{
    m_current = index;
    const QRect swatch = swatchRect(index);
    // A margin of half the swatch plus ring room brings the whole swatch and its ring into view.
    ensureVisible(swatch.center().x(), swatch.center().y(), swatch.width() / 2 + ringRoom, 0);
    widget()->update();
}

void FolderColorRow::focusInEvent(QFocusEvent *event)
{
    QScrollArea::focusInEvent(event);
    // On focus the ring starts on the chosen colour; with none chosen, or one outside the palette,
    // the last cursor is kept and clamped into range.
    const qsizetype chosenAt = m_selected ? m_palette.indexOf(*m_selected) : -1;
    if (!m_palette.isEmpty())
        setCurrent(chosenAt >= 0 ? int(chosenAt) : qBound(0, m_current, int(m_palette.size()) - 1));
}

void FolderColorRow::focusOutEvent(QFocusEvent *event)
{
    QScrollArea::focusOutEvent(event);
    widget()->update();
}

void FolderColorRow::keyPressEvent(QKeyEvent *event)
{
    // Keys with modifiers, and every key on an empty palette, go to the scroll area's own
    // handling.
    if (m_palette.isEmpty() || event->modifiers() != Qt::NoModifier)
        return QScrollArea::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Left:
        // The arrows stop at the ends instead of wrapping.
        setCurrent(qMax(0, m_current - 1));
        return;
    case Qt::Key_Right:
        setCurrent(qMin(int(m_palette.size()) - 1, m_current + 1));
        return;
    case Qt::Key_Space:
        // A held Space chooses once, not on each repeat.
        if (!event->isAutoRepeat())
            choose(m_current);
        return;
    default:
        QScrollArea::keyPressEvent(event);
    }
}
