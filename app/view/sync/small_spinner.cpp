/*
 * Draws a 270° arc that turns once every 900 ms for as long as the widget exists.
 */
#include "view/sync/small_spinner.h"

#include <QPainter>
#include <QVariantAnimation>

SmallSpinner::SmallSpinner(int size, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_spin(new QVariantAnimation(this))
{
    setFixedSize(size, size);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(900);
    // A loop count of -1 repeats without end, and every new animation value triggers a repaint.
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    m_spin->start();
}

void SmallSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke is at least 2 px. The circle is inset by the stroke so the round caps stay inside
    // the widget.
    const qreal stroke = qMax(2.0, width() / 9.0);
    painter.setPen(QPen(m_color, stroke, Qt::SolidLine, Qt::RoundCap));
    const QRectF circle = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    // Qt arc angles are in sixteenths of a degree; negating the start angle makes the arc turn
    // clockwise.
    painter.drawArc(circle, int(-m_spin->currentValue().toReal() * 16), 270 * 16);
}
