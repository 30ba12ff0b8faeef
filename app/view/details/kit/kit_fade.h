#pragma once

#include <QObject>
#include <QVariantAnimation>

// A value between 0 (off) and 1 (on) that runs towards its state over
// 200 ms, from wherever it stands when the state changes again midway.
class KitFade : public QObject {
    Q_OBJECT
public:
    static constexpr int durationMs = 200;

    explicit KitFade(QObject *parent = nullptr);

    bool isOn() const { return m_on; }
    // Starts the run towards `on`.
    void setOn(bool on);
    qreal progress() const;
    bool isRunning() const;

signals:
    void changed();

private:
    bool m_on = false;
    QVariantAnimation m_run;
};
