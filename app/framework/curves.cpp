/*
 * Builds the shared easing curves, each a single cubic Bézier segment given by two control points.
 */
#include "framework/curves.h"

#include <QPointF>

namespace {
QEasingCurve cubic(QPointF c1, QPointF c2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The segment ends at (1, 1) and the spline starts at (0, 0), so progress runs from none to
    // full.
    curve.addCubicBezierSegment(c1, c2, QPointF(1.0, 1.0));
    return curve;
}
} // namespace

QEasingCurve Curves::ease()
{
    return cubic(QPointF(0.25, 0.1), QPointF(0.25, 1.0));
}

QEasingCurve Curves::easeInOut()
{
    return cubic(QPointF(0.42, 0.0), QPointF(0.58, 1.0));
}
