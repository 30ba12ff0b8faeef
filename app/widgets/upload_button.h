#pragma once

#include "widgets/ink_button.h"

#include <QIcon>

class QLabel;
class TextMontserrat;

// The 190 by 48 pill with a white icon and a white title.
class UploadButton : public InkButton {
    Q_OBJECT
public:
    UploadButton(const QString &title, const QIcon &icon, std::function<void()> onTap, QWidget *parent = nullptr);

    TextMontserrat *titleText() const;

private:
    TextMontserrat *m_title;
};
