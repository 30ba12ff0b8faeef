/*
 * Paints a white rounded rectangle with a 1 px outline; the half-pixel inset keeps the antialiased
 * stroke inside the widget.
 */
#include "view/main/header_card.h"

#include "widgets/main_view_style.h"

#include <QPainter>
#include <QPainterPath>

void HeaderCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(shape, Qt::white);
    painter.setPen(QPen(MainViewStyle::cardOutline, 1));
    painter.drawPath(shape);
}
