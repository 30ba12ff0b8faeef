#pragma once

#include "view/details/kit/kit_button.h"
#include "view/details/kit/kit_style.h"

#include <QIcon>

// A pill of the black selection bar: a white icon and label on a faint
// white fill that brightens while hovered. A bordered one outlines the
// highlighted button more strongly.
class SelectionButton : public KitButton {
    Q_OBJECT
public:
    SelectionButton(const KitStyle &style, const QIcon &icon, const QString &label, bool isHighlighted = false,
                    QWidget *parent = nullptr);

    void setLabel(const QString &label);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KitStyle::SelectionButton m_style;
    bool m_highlighted;
};
