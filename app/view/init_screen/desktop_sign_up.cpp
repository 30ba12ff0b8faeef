/*
 * Builds the sign-up screen by giving a new SignUpForm and a BrandingPanel with the sign-up copy
 * to FormParts::besidePanel, which splits the width in half.
 */
#include "view/init_screen/desktop_sign_up.h"

#include "view/init_screen/branding_panel.h"
#include "view/init_screen/form_parts.h"
#include "view/init_screen/sign_up_form.h"

DesktopSignUp::DesktopSignUp(QWidget *parent)
    : QWidget(parent)
    , m_form(new SignUpForm)
    , m_panel(new BrandingPanel(BrandingCopy::signUp()))
{
    FormParts::besidePanel(this, m_form, m_panel);
}
