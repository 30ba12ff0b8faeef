#pragma once

#include "widgets/ink_button.h"

class TextMontserrat;

// A box of a given size, fill and corner radius with its title centred in
// Montserrat; a tap anywhere on it runs the callback.
class CustomButton : public InkButton {
    Q_OBJECT
public:
    CustomButton(const QString &title, qreal height, qreal width, qreal radius, std::function<void()> onTap,
                 const QColor &fill, const QColor &textColor, qreal fontSize, int weight, QWidget *parent = nullptr);

    TextMontserrat *titleText() const;

private:
    TextMontserrat *m_title;
};
