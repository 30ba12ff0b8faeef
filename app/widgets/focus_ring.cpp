/*
 * Draws the keyboard-focus ring and keeps one on widgets that cannot draw it themselves.
 * FocusRing::paint strokes the ring inside an outline, white over a dark fill and the emphasis ink
 * otherwise; InkButton calls it from its own paint. FocusRing::attach instead creates a RingLayer,
 * a see-through child of the owner. The layer filters events on the owner and the control. On each
 * relevant event it resizes to the owner, raises itself above the other children and shows only
 * while the control has the focus.
 */
#include "widgets/focus_ring.h"

#include "widgets/emphasis_animation.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {
constexpr qreal ringWidth = 2;

// The ring laid over its owner, above the owner's children; it takes no
// input and shows only while the control has the focus.
class RingLayer : public QWidget {
public:
    RingLayer(QWidget *owner, qreal radius, const QColor &fill, QWidget *control)
        : QWidget(owner)
        , m_control(control)
        , m_radius(radius)
        , m_fill(fill)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        // The owner's resizes and new children matter as much as the control's focus changes, so
        // both are filtered; one filter suffices when they are the same widget.
        owner->installEventFilter(this);
        if (control != owner)
            control->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize:
        case QEvent::ChildAdded:
            // ChildAdded re-raises the layer, so a child added later does not cover the ring.
            if (watched == parent() || watched == m_control)
                follow();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        FocusRing::paint(painter, QRectF(rect()), m_radius, m_fill);
    }

private:
    void follow()
    {
        setGeometry(parentWidget()->rect());
        raise();
        // The QPointer reads null once the control is destroyed, which hides the ring.
        setVisible(m_control && m_control->hasFocus());
    }

    QPointer<QWidget> m_control;
    qreal m_radius;
    QColor m_fill;
};
} // namespace

void FocusRing::paint(QPainter &painter, const QRectF &outline, qreal radius, const QColor &fill)
{
    // Example: an opaque navy fill gives a white ring; a translucent or pale fill gives the ink.
    const bool dark = fill.alphaF() > 0.5f && fill.lightnessF() < 0.5f;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(dark ? QColor(Qt::white) : EmphasisAnimation::ink(), ringWidth));
    // The pen's middle, a ring width inside the outline.
    const QRectF ring = outline.adjusted(ringWidth, ringWidth, -ringWidth, -ringWidth);
    // A radius of 12 becomes 10, so the inset ring follows the outline's corner; radii under 2
    // give square corners.
    const qreal r = qMax<qreal>(0, radius - ringWidth);
    painter.drawRoundedRect(ring, r, r);
    painter.restore();
}

void FocusRing::attach(QWidget *owner, qreal radius, const QColor &fill, QWidget *control)
{
    // The layer is parented to the owner, so it is destroyed with it; a null control means the
    // owner's own focus.
    new RingLayer(owner, radius, fill, control ? control : owner);
}
