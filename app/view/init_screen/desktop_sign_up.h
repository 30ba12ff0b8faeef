#pragma once

#include <QWidget>

class BrandingPanel;
class SignUpForm;

// The sign-up screen: the form on the left half and the branding panel on
// the right half, whatever the width.
class DesktopSignUp : public QWidget {
    Q_OBJECT
public:
    explicit DesktopSignUp(QWidget *parent = nullptr);

    SignUpForm *form() const { return m_form; }
    BrandingPanel *brandingPanel() const { return m_panel; }

private:
    SignUpForm *m_form;
    BrandingPanel *m_panel;
};
