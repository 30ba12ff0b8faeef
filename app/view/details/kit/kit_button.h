#pragma once

#include "view/details/kit/kit_fade.h"

#include <QAbstractButton>

// The base of the kit's painted buttons: a completed tap emits clicked(),
// and every look change follows the pointer over 200 ms. Subclasses paint
// from hoverProgress() (0 at rest, 1 while hovered).
class KitButton : public QAbstractButton {
    Q_OBJECT
public:
    qreal hoverProgress() const { return m_hover.progress(); }

protected:
    explicit KitButton(QWidget *parent = nullptr);

    bool event(QEvent *event) override;

private:
    KitFade m_hover;
};
