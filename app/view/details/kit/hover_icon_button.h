#pragma once

#include "view/details/kit/kit_button.h"
#include "view/details/kit/kit_style.h"

#include <QIcon>

// A slate icon on a transparent rounded square that lights up while
// hovered; its tooltip names the action.
class HoverIconButton : public KitButton {
    Q_OBJECT
public:
    HoverIconButton(const KitStyle &style, const QIcon &icon, const QString &tooltip, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KitStyle::HoverIconButton m_style;
};
