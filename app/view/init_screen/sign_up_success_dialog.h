#pragma once

#include <QWidget>

class BusyButton;
class TextMontserrat;

// The box of the dialog a successful sign-up opens: a green check, "Account
// Created!", the hint to verify the address, the address, and "Continue to
// Sign In", which closes the dialog with the result true.
class SignUpSuccessDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int boxWidth = 400;

    explicit SignUpSuccessDialog(const QString &email, QWidget *parent = nullptr);

    TextMontserrat *emailText() const { return m_email; }
    BusyButton *continueButton() const { return m_continue; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TextMontserrat *m_email;
    BusyButton *m_continue;
};
