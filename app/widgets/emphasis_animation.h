#pragma once

#include <QColor>
#include <QObject>

class QVariantAnimation;

// The 200 ms ease-in-out change of an outlined box between rest and
// emphasis (focused, open): it grows to 102 % and its border thickens to
// 2 px in the ink colour.
class EmphasisAnimation : public QObject {
    Q_OBJECT
public:
    EmphasisAnimation(const QColor &restBorder, QObject *parent);

    // Runs towards emphasis (true) or back to rest.
    void setActive(bool active);
    bool isActive() const;

    // 0 at rest, 1 at full emphasis.
    qreal progress() const;
    qreal scale() const;
    qreal borderWidth() const;
    QColor borderColor() const;
    // The ink's share of the shadow colour, 0 to 1.
    qreal shadowStrength() const;

    static constexpr qreal emphasisedScale = 1.02;
    static QColor ink();

signals:
    void changed();

private:
    QVariantAnimation *m_animation;
    QColor m_restBorder;
    bool m_active = false;
};
