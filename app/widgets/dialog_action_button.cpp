/*
 * Paints the dialog button itself rather than through a style: a rounded box in the look's fill,
 * an optional one-pixel outline, a dark overlay for hover and press, the focus ring, and then the
 * title.
 */
#include "widgets/dialog_action_button.h"

#include "widgets/focus_ring.h"
#include "widgets/text_montserrat.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal actionRadius = 12;
constexpr qreal actionTitleSize = 15;
} // namespace

DialogActionButton::DialogActionButton(const QString &title, const Look &look, QWidget *parent)
    : QAbstractButton(parent)
    , m_look(look)
{
    setText(title);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(buttonHeight);
}

QSize DialogActionButton::sizeHint() const
{
    const QFontMetrics metrics(TextMontserrat::montserrat(actionTitleSize, 600));
    // The width is the title's width plus 24 px on each side.
    return QSize(metrics.horizontalAdvance(text()) + 48, buttonHeight);
}

void DialogActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1 px outline on whole pixels instead of blurring it across
    // two.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, actionRadius, actionRadius);
    painter.fillPath(shape, m_look.fill);
    if (m_look.outline.alpha() > 0) {
        painter.setPen(QPen(m_look.outline, 1));
        painter.drawPath(shape);
    }
    // Press outranks hover: the overlay's alpha is 36 while the button is down and 14 while it is
    // only hovered.
    const int shade = isDown() ? 36 : underMouse() ? 14 : 0;
    if (shade > 0)
        painter.fillPath(shape, QColor(0, 0, 0, shade));
    if (hasFocus())
        FocusRing::paint(painter, QRectF(rect()), actionRadius, m_look.fill);

    painter.setFont(TextMontserrat::montserrat(actionTitleSize, 600));
    painter.setPen(m_look.text);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

bool DialogActionButton::event(QEvent *event)
{
    // Hover changes trigger no repaint on their own here, so the shade needs an explicit update.
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
        update();
    return QAbstractButton::event(event);
}
