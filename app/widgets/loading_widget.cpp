/*
 * Animates a spinner by repainting on each value change of an endlessly looping 0-to-1 animation
 * started in the constructor. paintEvent derives the arc from the current value.
 */
#include "widgets/loading_widget.h"

#include "utils/colors.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {
constexpr int boxSize = 100;
constexpr qreal spinnerSize = 48;
constexpr int cycleMs = 1200;
} // namespace

LoadingWidget::LoadingWidget(QWidget *parent)
    : QWidget(parent)
    , m_spin(new QVariantAnimation(this))
{
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(1.0);
    m_spin->setDuration(cycleMs);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    m_spin->start();
}

bool LoadingWidget::isRunning() const
{
    return m_spin->state() == QAbstractAnimation::Running;
}

QSize LoadingWidget::sizeHint() const
{
    return QSize(boxSize, boxSize);
}

void LoadingWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = spinnerSize / 8;
    const qreal diameter = spinnerSize - stroke;
    QRectF circle(0, 0, diameter, diameter);
    circle.moveCenter(QRectF(rect()).center());

    QColor ring = AppColors::black;
    ring.setAlphaF(0.1f);
    painter.setPen(QPen(ring, stroke));
    painter.drawEllipse(circle);

    // The drop: an arc that swells and shrinks while it goes round.
    const qreal t = m_spin->currentValue().toReal();
    // Example: the stroke is 6 and the diameter 42. At t = 0 a 30° arc starts at the top; at t =
    // 0.5 it spans 270° and its start has turned a full circle clockwise.
    const qreal swell = std::sin(t * M_PI);
    const int span = int((30 + 240 * swell) * 16);
    const int start = int((90 - t * 720) * 16);
    painter.setPen(QPen(AppColors::black, stroke, Qt::SolidLine, Qt::RoundCap));
    // The negative span draws clockwise from the start, in Qt's sixteenths of a degree.
    painter.drawArc(circle, start, -span);
}
