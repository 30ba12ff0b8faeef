/*
 * Runs a 0-to-1 animation forwards or backwards as the state flips, and reports each step and the
 * end through changed().
 */
#include "view/details/kit/kit_fade.h"

KitFade::KitFade(QObject *parent)
    : QObject(parent)
{
    m_run.setDuration(durationMs);
    m_run.setStartValue(0.0);
    m_run.setEndValue(1.0);
    connect(&m_run, &QVariantAnimation::valueChanged, this, &KitFade::changed);
    connect(&m_run, &QVariantAnimation::finished, this, &KitFade::changed);
}

void KitFade::setOn(bool on)
{
    if (m_on == on)
        return;
    // Read before m_on flips, because an idle fade's progress comes from m_on. The run is then set
    // to that point, so 0.6 gives 120 ms.
    const qreal from = progress();
    m_on = on;
    m_run.stop();
    m_run.setDirection(on ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    m_run.setCurrentTime(int(from * durationMs));
    m_run.start();
    emit changed();
}

qreal KitFade::progress() const
{
    if (isRunning())
        return m_run.currentValue().toReal();
    // When idle, the run has ended or never started, so the state alone gives the value.
    return m_on ? 1.0 : 0.0;
}

bool KitFade::isRunning() const
{
    return m_run.state() == QAbstractAnimation::Running;
}
