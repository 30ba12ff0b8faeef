/*
 * Drives a 0-to-1 progress value between off and on, emitting changed() on every step.
 */
#include "view/sync/toggle_animation.h"

#include "framework/curves.h"

#include <QVariantAnimation>

ToggleAnimation::ToggleAnimation(bool on, QObject *parent)
    : QObject(parent)
    , m_animation(new QVariantAnimation(this))
    , m_on(on)
    , m_progress(on ? 1 : 0)
{
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(Curves::easeInOut());
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        emit changed();
    });
}

void ToggleAnimation::setOn(bool on, bool animated)
{
    // Setting the current state again does nothing and emits nothing.
    if (on == m_on)
        return;
    m_on = on;
    // Stopping first makes a reversal start from the current progress. At 0.4, switching off
    // animates 0.4 to 0 over the full 200 ms.
    m_animation->stop();
    const qreal target = on ? 1 : 0;
    // Without animation the value jumps to its target and changed() fires once.
    if (!animated) {
        m_progress = target;
        emit changed();
        return;
    }
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(target);
    m_animation->start();
}
