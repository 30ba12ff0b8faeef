#pragma once

#include "view/details/kit/kit_button.h"
#include "view/details/kit/kit_style.h"

// A button of the kit's dialogs: a centred label in a rounded box.
// Secondary buttons are white and outlined, primary ones black and
// destructive ones red, each shading while hovered.
class DialogButton : public KitButton {
    Q_OBJECT
public:
    enum class Role { secondary, primary, destructive };

    DialogButton(const KitStyle &style, const QString &label, Role role, QWidget *parent = nullptr);

    QColor fillColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KitStyle::DialogButton m_style;
    Role m_role;
};
