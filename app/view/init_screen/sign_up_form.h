#pragma once

#include <QCoroTask>
#include <QWidget>

class AccountTextField;
class BackButton;
class BusyButton;
class CenteredColumn;
class ErrorBox;
class LinkLabel;

// The sign-up form: full name, e-mail, password and its confirmation. A
// successful sign-up opens the success dialog, which leads to a new sign-in
// screen.
class SignUpForm : public QWidget {
    Q_OBJECT
public:
    explicit SignUpForm(QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }

    // The field checks: a message, or an empty text when the field passes.
    static QString _validateName(const QString &text);
    static QString _validatePassword(const QString &text);
    static QString _validateConfirmPassword(const QString &text, const QString &password);

    AccountTextField *nameField() const { return m_name; }
    AccountTextField *emailField() const { return m_email; }
    AccountTextField *passwordField() const { return m_password; }
    AccountTextField *confirmField() const { return m_confirm; }
    BusyButton *createButton() const { return m_create; }
    ErrorBox *errorBox() const { return m_error; }
    BackButton *backButton() const { return m_back; }
    LinkLabel *signInLink() const { return m_signIn; }

private:
    // Checks the fields, then signs up; a call while one runs is ignored.
    QCoro::Task<> _handleSignUp();
    // Shows the success dialog; its button replaces this screen by a new
    // sign-in screen.
    QCoro::Task<> _showSuccessDialog();
    // Runs every field check; true when all pass.
    bool validateAll();
    void setLoading(bool loading);

    bool m_loading = false;
    CenteredColumn *m_area;
    BackButton *m_back;
    ErrorBox *m_error;
    AccountTextField *m_name;
    AccountTextField *m_email;
    AccountTextField *m_password;
    AccountTextField *m_confirm;
    BusyButton *m_create;
    LinkLabel *m_signIn;
};
