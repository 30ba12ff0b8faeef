#pragma once

#include <QWidget>

class BrandingPanel;
class ForgotPasswordForm;

// The password-reset screen: the form on the left half and the branding
// panel on the right half, whatever the width.
class DesktopForgotPassword : public QWidget {
    Q_OBJECT
public:
    explicit DesktopForgotPassword(QWidget *parent = nullptr);

    ForgotPasswordForm *form() const { return m_form; }
    BrandingPanel *brandingPanel() const { return m_panel; }

private:
    ForgotPasswordForm *m_form;
    BrandingPanel *m_panel;
};
