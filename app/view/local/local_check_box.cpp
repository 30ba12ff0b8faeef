#include "view/local/local_check_box.h"

#include "view/local/local_page_style.h"

#include <QPainter>
#include <QPainterPath>

// Paints a rounded square inset by half of the 1.5-pixel outline, so the stroke stays inside box.
// When checked, the square is filled with the accent and gets a white tick whose three points are
// fractions of the box, so the tick scales with any size.
void paintLocalCheckBox(QPainter &painter, const QRectF &box, bool checked)
{
    using namespace LocalPageStyle;
    painter.setPen(checked ? Qt::NoPen : QPen(checkOutline, 1.5));
    painter.setBrush(checked ? accent : QColor(Qt::white));
    painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 5, 5);
    if (!checked)
        return;
    QPainterPath tick;
    tick.moveTo(box.left() + box.width() * 0.27, box.top() + box.height() * 0.52);
    tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.68);
    tick.lineTo(box.left() + box.width() * 0.74, box.top() + box.height() * 0.35);
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
}
