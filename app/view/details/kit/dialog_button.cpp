/*
 * Paints a dialog button as a rounded box filled by role, with its label centred. The fill eases
 * from its rest colour to its hover colour by the inherited hover progress, and only the secondary
 * role gets a one-pixel outline and a slate label.
 */
#include "view/details/kit/dialog_button.h"

#include "utils/colors.h"
#include "widgets/focus_ring.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int dialogLabelWeight = 600;
} // namespace

DialogButton::DialogButton(const KitStyle &style, const QString &label, Role role, QWidget *parent)
    : KitButton(parent)
    , m_style(style.dialogButton)
    , m_role(role)
{
    setText(label);
    setFont(KitStyle::font(m_style.labelSize, dialogLabelWeight));
    // Expanding horizontally lets buttons in a row share the width, while the height stays at the
    // hint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QColor DialogButton::fillColor() const
{
    const qreal hover = hoverProgress();
    switch (m_role) {
    case Role::secondary:
        return blend(Qt::white, KitColors::slate100, hover);
    case Role::primary:
        return blend(KitColors::ink, withOpacity(KitColors::ink, 0.9), hover);
    case Role::destructive:
        return blend(m_style.destructiveFill, m_style.destructiveHoverFill, hover);
    }
    // Reached only if m_role holds none of the enum's values.
    return Qt::white;
}

QSize DialogButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The label gets 24 px of room on each side. For example, a 60 px label that is 18 px high,
    // with the folders padding of 14, gives 108 × 46.
    return QSize(metrics.horizontalAdvance(text()) + 48, metrics.height() + 2 * m_style.verticalPadding);
}

void DialogButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool outlined = m_role == Role::secondary;
    // The half-pixel inset keeps the 1 px outline inside the widget's edges.
    const QRectF box = outlined ? QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5) : QRectF(rect());
    painter.setPen(outlined ? QPen(KitColors::slate200, 1) : Qt::NoPen);
    painter.setBrush(fillColor());
    painter.drawRoundedRect(box, m_style.radius, m_style.radius);
    if (hasFocus())
        FocusRing::paint(painter, QRectF(rect()), m_style.radius, fillColor());
    painter.setPen(outlined ? KitColors::slate600 : QColor(Qt::white));
    painter.drawText(rect(), Qt::AlignCenter, text());
}
