/*
 * Builds the sign-in screen from one LoginForm and a BrandingPanel with the sign-in copy, placed
 * side by side. Each resize switches between the wide layout and the compact form alone.
 */
#include "view/init_screen/desktop_login.h"

#include "view/init_screen/branding_panel.h"
#include "view/init_screen/form_parts.h"
#include "view/init_screen/login_form.h"

DesktopLogin::DesktopLogin(QWidget *parent)
    : QWidget(parent)
    , m_form(new LoginForm(false))
    , m_panel(new BrandingPanel(BrandingCopy::signIn()))
{
    // One form for both layouts, so what was typed survives a resize.
    FormParts::besidePanel(this, m_form, m_panel);
}

bool DesktopLogin::isWide() const
{
    return !m_panel->isHidden();
}

void DesktopLogin::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Example: at 980 px the panel shows and the form is not compact; at 979 px the panel hides
    // and the form turns compact.
    const bool wide = width() >= wideFrom;
    m_panel->setVisible(wide);
    m_form->setCompact(!wide);
}
