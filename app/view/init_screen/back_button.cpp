/*
 * Paints a fixed 40 px square button with rounded corners, a fill that darkens on hover or press,
 * a focus ring and a centred back arrow.
 */
#include "view/init_screen/back_button.h"

#include "view/init_screen/account_style.h"
#include "widgets/focus_ring.h"
#include "widgets/tinted_pixmap.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int side = 40;
constexpr int arrowSize = 20;
constexpr qreal backRadius = 10;
} // namespace

BackButton::BackButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // TabFocus: the button takes focus from Tab but not from a mouse click.
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(side, side);
}

QSize BackButton::sizeHint() const
{
    return QSize(side, side);
}

void BackButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset keeps the antialiased edge inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), backRadius, backRadius);
    // underMouse() changes with hover only because WA_Hover is set in the constructor.
    painter.fillPath(shape, underMouse() || isDown() ? AccountStyle::fieldOutline : AccountStyle::cardTint);
    if (hasFocus())
        FocusRing::paint(painter, QRectF(rect()), backRadius, AccountStyle::cardTint);
    const QPixmap arrow = tintedPixmap(AccountStyle::icon(QStringLiteral("arrow_back")), AccountStyle::ink, arrowSize,
                                       devicePixelRatioF());
    // Centred: (40 - 20) / 2 = 10 px from each edge.
    painter.drawPixmap(QPointF((width() - arrowSize) / 2.0, (height() - arrowSize) / 2.0), arrow);
}
