#pragma once

#include <QWidget>

class BusyButton;
class LinkLabel;
class TextMontserrat;

// The confirmation view of the password reset: "Check your email", the
// address the link went to, a hint about the spam folder, "Back to Sign In"
// and "Try a different email".
class ResetEmailSentView : public QWidget {
    Q_OBJECT
public:
    explicit ResetEmailSentView(QWidget *parent = nullptr);

    QString email() const;
    void setEmail(const QString &email);

    BusyButton *backButton() const { return m_back; }
    LinkLabel *tryAgainLink() const { return m_tryAgain; }

signals:
    void backToSignIn();
    void tryDifferentEmail();

private:
    TextMontserrat *m_email;
    BusyButton *m_back;
    LinkLabel *m_tryAgain;
};
