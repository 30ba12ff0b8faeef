#pragma once

#include <QWidget>

class BrandingPanel;
class LoginForm;

// The sign-in screen. At least 980 px wide it shows the form and the
// branding panel side by side, each on half of the width; narrower, the
// compact form alone.
class DesktopLogin : public QWidget {
    Q_OBJECT
public:
    static constexpr int wideFrom = 980;

    explicit DesktopLogin(QWidget *parent = nullptr);

    LoginForm *form() const { return m_form; }
    BrandingPanel *brandingPanel() const { return m_panel; }
    bool isWide() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    LoginForm *m_form;
    BrandingPanel *m_panel;
};
