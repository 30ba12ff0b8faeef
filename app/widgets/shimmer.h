#pragma once

#include <QColor>
#include <QObject>
#include <QRectF>
#include <QSet>
#include <QVariantAnimation>

class QPainter;
class QPainterPath;

// One clock drives every shimmering placeholder, so all of them sweep in
// step and nothing animates while none is shown.
class ShimmerClock : public QObject {
    Q_OBJECT
public:
    static constexpr int periodMs = 1500;

    static ShimmerClock &shared();

    // Runs the clock while `viewer` lives or until it unsubscribes.
    void subscribe(QObject *viewer);
    void unsubscribe(QObject *viewer);

    // Where the highlight is in its sweep, from 0 (left) to 1 (right).
    qreal phase() const;
    bool isRunning() const;

signals:
    void tick();

private:
    explicit ShimmerClock(QObject *parent);
    void update();

    QVariantAnimation m_sweep;
    QSet<QObject *> m_viewers;
};

namespace shimmer {

inline const QColor base{0xE2, 0xE8, 0xF0};
inline const QColor highlight{0xF8, 0xFA, 0xFC};

// Fills `shapes` with the shimmer: a band from the top left in the colours
// base, base, highlight, base, base at 0, 0.35, 0.5, 0.65 and 1, swept over
// `area` from left to right as `phase` goes from 0 to 1.
void paint(QPainter &painter, const QPainterPath &shapes, const QRectF &area, qreal phase);

} // namespace shimmer
