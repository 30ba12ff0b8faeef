/*
 * Paints the main action as a black rounded box with a centred white icon and label. A raised
 * button reserves room around the box for its shadow, blends the shadow's blur and opacity by
 * hover progress, and scales both box and content by a press fade. Taps count only inside the box.
 */
#include "view/details/kit/modern_button.h"

#include "utils/colors.h"
#include "widgets/card_shadow.h"
#include "widgets/focus_ring.h"
#include "widgets/tinted_pixmap.h"

#include <QPainter>

namespace {
constexpr qreal modernLabelSize = 14;
constexpr int modernLabelWeight = 600;
constexpr qreal shadowOffset = 6;
constexpr int restBlur = 12;
constexpr int hoverBlur = 20;
constexpr qreal restShadow = 0.25;
constexpr qreal hoverShadow = 0.40;
} // namespace

ModernButton::ModernButton(const KitStyle &style, const QIcon &icon, const QString &label, QWidget *parent)
    : KitButton(parent)
    , m_style(style.modernButton)
{
    setIcon(icon);
    setText(label);
    setFont(KitStyle::font(modernLabelSize, modernLabelWeight));
    // Fixed to the hint, so the shadow margins are part of the widget's size.
    setFixedSize(sizeHint());
    connect(&m_press, &KitFade::changed, this, [this] { update(); });
    // Only a raised button ever runs the press fade, so a flat one keeps scale 1.
    if (m_style.raised) {
        connect(this, &QAbstractButton::pressed, this, [this] { m_press.setOn(true); });
        connect(this, &QAbstractButton::released, this, [this] { m_press.setOn(false); });
    }
}

qreal ModernButton::scale() const
{
    // 1 minus the 2 % shrink times the press progress, so halfway through the scale is 0.99.
    return 1 - (1 - pressedScale) * m_press.progress();
}

QMargins ModernButton::shadowMargins() const
{
    if (!m_style.raised)
        return QMargins();
    // Reach is taken at the hover blur, the larger of the two blurs.
    const int reach = CardShadow::reach(hoverBlur, shadowOffset);
    return QMargins(reach, reach, reach, reach);
}

QSize ModernButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // With the flat files preset, an 18 px icon, an 8 px gap and a 70 px label give 96. Adding 2 ×
    // 20 padding makes it 136 wide, and it is max(18, font height) plus 2 × 12 high.
    const int content = m_style.iconSize + m_style.gap + metrics.horizontalAdvance(text());
    const int height = qMax(m_style.iconSize, metrics.height());
    const QMargins shadow = shadowMargins();
    return QSize(content + 2 * m_style.horizontalPadding + shadow.left() + shadow.right(),
                 height + 2 * m_style.verticalPadding + shadow.top() + shadow.bottom());
}

bool ModernButton::hitButton(const QPoint &pos) const
{
    return rect().marginsRemoved(shadowMargins()).contains(pos);
}

void ModernButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF box = QRectF(rect()).marginsRemoved(shadowMargins().toMarginsF());
    const qreal s = scale();
    // The box shrinks about its own centre, so a press leaves the button where it is.
    if (s < 1) {
        const QPointF centre = box.center();
        box.setSize(box.size() * s);
        box.moveCenter(centre);
    }
    if (m_style.raised) {
        const qreal hover = hoverProgress();
        const int blur = qRound(restBlur + (hoverBlur - restBlur) * hover);
        CardShadow::paint(painter, box, m_style.radius, blur, restShadow + (hoverShadow - restShadow) * hover,
                          shadowOffset);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(KitColors::ink);
    painter.drawRoundedRect(box, m_style.radius, m_style.radius);
    if (hasFocus())
        FocusRing::paint(painter, box, m_style.radius, KitColors::ink);

    // Moving the origin to the box centre and applying the same scale makes the icon and label
    // shrink with the box.
    painter.translate(box.center());
    painter.scale(s, s);
    const QFontMetrics metrics(font());
    const qreal contentWidth = m_style.iconSize + m_style.gap + metrics.horizontalAdvance(text());
    // Icon, gap and label are centred together as one run.
    const qreal left = -contentWidth / 2;
    const QPixmap glyph = tintedPixmap(icon(), Qt::white, m_style.iconSize, devicePixelRatioF());
    painter.drawPixmap(QPointF(left, -m_style.iconSize / 2.0), glyph);
    painter.setPen(Qt::white);
    const QRectF label(left + m_style.iconSize + m_style.gap, -metrics.height() / 2.0,
                       metrics.horizontalAdvance(text()) + 1, metrics.height());
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, text());
}
