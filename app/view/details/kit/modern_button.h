#pragma once

#include "view/details/kit/kit_button.h"
#include "view/details/kit/kit_style.h"

#include <QIcon>

// The page's main action: a black rounded box with a white icon and label.
// A raised one casts a shadow that deepens while hovered and shrinks to
// 98 % while pressed.
class ModernButton : public KitButton {
    Q_OBJECT
public:
    static constexpr qreal pressedScale = 0.98;

    ModernButton(const KitStyle &style, const QIcon &icon, const QString &label, QWidget *parent = nullptr);

    // The box's scale now: 1 at rest, down to pressedScale while pressed.
    qreal scale() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Only the box takes taps, not the room of its shadow.
    bool hitButton(const QPoint &pos) const override;

private:
    // Room around the box for its shadow.
    QMargins shadowMargins() const;

    KitStyle::ModernButton m_style;
    KitFade m_press;
};
