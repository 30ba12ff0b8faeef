/*
 * Draws a selection-bar pill as a button sized to its own text. The constructor sets the font
 * before the label because setLabel() fixes the size from the font's metrics through sizeHint().
 * paintEvent() draws the fill, the optional border, the focus ring, the white icon and the label.
 */
#include "view/details/kit/selection_button.h"

#include "utils/colors.h"
#include "widgets/focus_ring.h"
#include "widgets/tinted_pixmap.h"

#include <QPainter>

namespace {
constexpr qreal selectionLabelSize = 13;
constexpr int selectionLabelWeight = 500;
} // namespace

SelectionButton::SelectionButton(const KitStyle &style, const QIcon &icon, const QString &label, bool isHighlighted,
                                 QWidget *parent)
    : KitButton(parent)
    , m_style(style.selectionButton)
    , m_highlighted(isHighlighted)
{
    setIcon(icon);
    setFont(KitStyle::font(selectionLabelSize, selectionLabelWeight));
    // Must come after setFont(), or the size would be measured in the default font.
    setLabel(label);
}

void SelectionButton::setLabel(const QString &label)
{
    setText(label);
    // Each new label resizes the button to fit it exactly.
    setFixedSize(sizeHint());
    update();
}

QSize SelectionButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The width is the horizontal padding, icon, gap, text advance and padding again; the height
    // is the taller of the icon and the text, plus vertical padding on both sides.
    const int content = m_style.iconSize + m_style.gap + metrics.horizontalAdvance(text());
    return QSize(content + 2 * m_style.horizontalPadding,
                 qMax(m_style.iconSize, metrics.height()) + 2 * m_style.verticalPadding);
}

void SelectionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal hover = hoverProgress();
    // The half-pixel inset puts a 1 px pen on pixel centres so the outline stays crisp.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_style.bordered)
        painter.setPen(QPen(withOpacity(Qt::white, m_highlighted ? 0.40 : 0.20), 1));
    else
        painter.setPen(Qt::NoPen);
    // The fill brightens from 15 % white at rest to 25 % when fully hovered.
    painter.setBrush(withOpacity(Qt::white, 0.15 + 0.10 * hover));
    painter.drawRoundedRect(box, m_style.radius, m_style.radius);
    // On the selection bar's black.
    if (hasFocus())
        FocusRing::paint(painter, QRectF(rect()), m_style.radius, Qt::black);

    const QPixmap glyph = tintedPixmap(icon(), Qt::white, m_style.iconSize, devicePixelRatioF());
    painter.drawPixmap(QPointF(m_style.horizontalPadding, (height() - m_style.iconSize) / 2.0), glyph);
    painter.setPen(Qt::white);
    // The label starts right after the icon and the gap, matching the width sizeHint() counted.
    const int left = m_style.horizontalPadding + m_style.iconSize + m_style.gap;
    painter.drawText(QRect(left, 0, width() - left, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}
