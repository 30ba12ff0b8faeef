#pragma once

#include <QObject>

class QVariantAnimation;

// The 200 ms ease of a control between its two looks (selected or not,
// enabled or not): progress() runs to 1 when on and back to 0 when off.
class ToggleAnimation : public QObject {
    Q_OBJECT
public:
    static constexpr int durationMs = 200;

    ToggleAnimation(bool on, QObject *parent);

    bool isOn() const { return m_on; }
    // A hidden control takes its look at once: nothing to watch move.
    void setOn(bool on, bool animated);
    qreal progress() const { return m_progress; }

signals:
    void changed();

private:
    QVariantAnimation *m_animation;
    bool m_on;
    qreal m_progress;
};
