/*
 * Paints a checkbox whose border, fill, tick and partial mark fade with a check progress. The
 * static paint draws the same look from plain values into any painter and restores the painter's
 * state afterwards.
 */
#include "view/details/kit/modern_checkbox.h"

#include "utils/colors.h"
#include "widgets/focus_ring.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal borderWidth = 2;
} // namespace

ModernCheckbox::ModernCheckbox(const KitStyle &style, QWidget *parent)
    : KitButton(parent)
    , m_style(style.checkbox)
{
    setFixedSize(sizeHint());
    connect(&m_checked, &KitFade::changed, this, [this] { update(); });
    // A tap only reports the wanted value. m_value changes only through setValue, so the owner
    // must call it for the box to change.
    connect(this, &QAbstractButton::clicked, this, [this] { emit changed(!m_value); });
}

void ModernCheckbox::setValue(bool value)
{
    if (m_value == value)
        return;
    m_value = value;
    m_checked.setOn(value);
}

void ModernCheckbox::setPartial(bool partial)
{
    if (m_partial == partial)
        return;
    m_partial = partial;
    update();
}

QSize ModernCheckbox::sizeHint() const
{
    return QSize(m_style.side, m_style.side);
}

void ModernCheckbox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_style, m_checked.progress(), m_partial);
    if (hasFocus())
        FocusRing::paint(painter, QRectF(rect()), m_style.radius, withOpacity(KitColors::ink, m_checked.progress()));
}

void ModernCheckbox::paint(QPainter &painter, const QRectF &box, const KitStyle::Checkbox &style, qreal checked,
                           bool partial)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The square takes style.side from the box's top left, whatever the box's size.
    const QRectF square(box.topLeft(), QSizeF(style.side, style.side));
    const qreal half = borderWidth / 2;
    // Inset by half the 2 px border so the stroke stays inside the square, with the radius reduced
    // to match.
    const QRectF outline = square.adjusted(half, half, -half, -half);

    painter.setPen(QPen(blend(KitColors::slate300, KitColors::ink, checked), borderWidth));
    painter.setBrush(withOpacity(KitColors::ink, checked));
    painter.drawRoundedRect(outline, style.radius - half, style.radius - half);

    if (checked > 0) {
        // The tick of a 24-unit icon, scaled to the mark's size.
        const qreal unit = style.checkSize / 24.0;
        const QPointF origin = square.center() - QPointF(style.checkSize, style.checkSize) / 2;
        QPainterPath tick;
        tick.moveTo(origin + QPointF(5, 12.5) * unit);
        tick.lineTo(origin + QPointF(9.5, 17) * unit);
        tick.lineTo(origin + QPointF(19, 7.5) * unit);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(withOpacity(Qt::white, checked), 2.5 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(tick);
    }
    // The partial mark fades out as the check fades in, and is not drawn once fully checked.
    if (partial && checked < 1) {
        // Inset by partialInset plus the border on each side: 22 − 2 × (4 + 2) = 10 px for folders
        // and 20 − 2 × (3 + 2) = 10 px for files.
        const QRectF inner = square.adjusted(style.partialInset + borderWidth, style.partialInset + borderWidth,
                                             -style.partialInset - borderWidth, -style.partialInset - borderWidth);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(KitColors::ink, 1 - checked));
        painter.drawRoundedRect(inner, 2, 2);
    }
    painter.restore();
}
