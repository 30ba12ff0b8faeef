#pragma once

#include <QCoroTask>
#include <QWidget>

class AccountTextField;
class BackButton;
class BusyButton;
class CenteredColumn;
class ErrorBox;
class LinkLabel;
class ResetEmailSentView;

// The password-reset form: the address to send the reset link to, then the
// confirmation view once the mail is on its way.
class ForgotPasswordForm : public QWidget {
    Q_OBJECT
public:
    explicit ForgotPasswordForm(QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }
    bool emailSent() const { return m_emailSent; }

    AccountTextField *emailField() const { return m_email; }
    BusyButton *sendButton() const { return m_send; }
    ErrorBox *errorBox() const { return m_error; }
    BackButton *backButton() const { return m_back; }
    LinkLabel *backLink() const { return m_backLink; }
    QWidget *formView() const { return m_formView; }
    ResetEmailSentView *sentView() const { return m_sentView; }

private:
    // Checks the address, then asks for the reset mail; a call while one
    // runs is ignored.
    QCoro::Task<> _handleForgotPassword();
    void setBusy(bool busy);
    void setEmailSent(bool sent);

    bool m_busy = false;
    bool m_emailSent = false;
    CenteredColumn *m_area;
    QWidget *m_formView;
    BackButton *m_back;
    ErrorBox *m_error;
    AccountTextField *m_email;
    BusyButton *m_send;
    LinkLabel *m_backLink;
    ResetEmailSentView *m_sentView;
};
