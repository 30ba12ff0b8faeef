#pragma once

#include "view/init_screen/tinted_box.h"

class TextMontserrat;

// The red-tinted rounded box above an account form's fields: an error
// symbol and the failure's text, shown as plain text. Hidden while it has no
// text.
class ErrorBox : public TintedBox {
    Q_OBJECT
public:
    explicit ErrorBox(QWidget *parent = nullptr);

    QString text() const;
    // An empty text hides the box.
    void setText(const QString &text);

private:
    TextMontserrat *m_text;
};
