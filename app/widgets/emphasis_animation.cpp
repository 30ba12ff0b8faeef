/*
 * Runs a 200 ms QVariantAnimation from 0 to 1 and derives the scale, border width, border colour
 * and shadow strength from its value. setActive only flips the direction, and every value change
 * is re-emitted as changed so the owner can repaint.
 */
#include "widgets/emphasis_animation.h"

#include "framework/curves.h"
#include "utils/colors.h"

#include <QVariantAnimation>

namespace {
constexpr int durationMs = 200;
constexpr qreal restBorderWidth = 1.5;
constexpr qreal activeBorderWidth = 2;
} // namespace

EmphasisAnimation::EmphasisAnimation(const QColor &restBorder, QObject *parent)
    : QObject(parent)
    , m_animation(new QVariantAnimation(this))
    , m_restBorder(restBorder)
{
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(Curves::easeInOut());
    connect(m_animation, &QVariantAnimation::valueChanged, this, &EmphasisAnimation::changed);
}

void EmphasisAnimation::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    // Resume from where the other direction stopped.
    m_animation->setDirection(active ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    // When idle, the run starts from the end that matches the direction: forward from 0, backward
    // from the full duration. When already running, only the direction flips, so the change
    // reverses from its current point.
    if (m_animation->state() != QAbstractAnimation::Running) {
        m_animation->setCurrentTime(active ? 0 : durationMs);
        m_animation->start();
    }
    emit changed();
}

bool EmphasisAnimation::isActive() const
{
    return m_active;
}

qreal EmphasisAnimation::progress() const
{
    // When stopped, progress comes from m_active rather than from the animation, so at rest it is
    // exactly 0 or 1.
    if (m_animation->state() != QAbstractAnimation::Running)
        return m_active ? 1.0 : 0.0;
    return m_animation->currentValue().toReal();
}

qreal EmphasisAnimation::scale() const
{
    // A linear blend: at progress 0.5 the scale is 1.01 and the border width 1.75.
    return 1.0 + (emphasisedScale - 1.0) * progress();
}

qreal EmphasisAnimation::borderWidth() const
{
    return restBorderWidth + (activeBorderWidth - restBorderWidth) * progress();
}

QColor EmphasisAnimation::borderColor() const
{
    return blend(m_restBorder, ink(), progress());
}

qreal EmphasisAnimation::shadowStrength() const
{
    return progress();
}

QColor EmphasisAnimation::ink()
{
    return QColor(0x04, 0x12, 0x27);
}
