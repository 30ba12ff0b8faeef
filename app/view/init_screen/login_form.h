#pragma once

#include <QCoroTask>
#include <QWidget>

#include <memory>

class AccountTextField;
class BusyButton;
class CenteredColumn;
class ErrorBox;
class LinkLabel;
class LogoRow;
class QCheckBox;
class QSpacerItem;
class TextMontserrat;

// The sign-in form: e-mail and password, "Keep me logged in", and the links
// to the password reset and the sign-up. Compact when it fills the screen
// alone, which adds the info card; dense when its area is small. It opens
// with the focus in the e-mail field, where the doctor types first.
class LoginForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int denseBelowWidth = 520;
    static constexpr int denseBelowHeight = 760;

    explicit LoginForm(bool compact = false, QWidget *parent = nullptr);

    bool isCompact() const { return m_compact; }
    void setCompact(bool compact);
    bool isDense() const { return m_dense; }
    bool isBusy() const { return m_busy; }
    bool keepLoggedIn() const { return *m_keepLoggedIn; }

    // The sign-in password check: a message, or an empty text when it passes.
    static QString _validatePassword(const QString &text);

    AccountTextField *emailField() const { return m_email; }
    AccountTextField *passwordField() const { return m_password; }
    QCheckBox *keepLoggedInBox() const { return m_keepBox; }
    BusyButton *signInButton() const { return m_signIn; }
    ErrorBox *errorBox() const { return m_error; }
    LinkLabel *forgotPasswordLink() const { return m_forgot; }
    LinkLabel *createAccountLink() const { return m_createAccount; }
    QWidget *infoCard() const { return m_infoCard; }
    CenteredColumn *area() const { return m_area; }
    TextMontserrat *headline() const { return m_headline; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Checks the fields, then signs in; a call while one runs is ignored.
    QCoro::Task<> _handleLogin();
    void setDense(bool dense);
    void setBusy(bool busy);
    void setErrorText(const QString &text);

    bool m_busy = false;
    bool m_shown = false;
    // Shared with a running sign-in, which reads it when it stores the choice.
    std::shared_ptr<bool> m_keepLoggedIn = std::make_shared<bool>(true);
    bool m_compact = false;
    bool m_dense = false;

    CenteredColumn *m_area;
    LogoRow *m_logo;
    TextMontserrat *m_headline;
    TextMontserrat *m_subtitle;
    ErrorBox *m_error;
    AccountTextField *m_email;
    AccountTextField *m_password;
    LinkLabel *m_forgot;
    QCheckBox *m_keepBox;
    BusyButton *m_signIn;
    LinkLabel *m_createAccount;
    QWidget *m_infoCard;
    QSpacerItem *m_gapBelowLogo;
    QSpacerItem *m_gapBelowSubtitle;
    QSpacerItem *m_gapBelowCheckBox;
    QSpacerItem *m_gapBelowButton;
};
