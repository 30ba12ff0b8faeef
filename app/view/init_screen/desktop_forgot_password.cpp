/*
 * Builds the password-reset screen by giving a new ForgotPasswordForm and a BrandingPanel with the
 * reset copy to FormParts::besidePanel, which lays them out as two equal halves.
 */
#include "view/init_screen/desktop_forgot_password.h"

#include "view/init_screen/branding_panel.h"
#include "view/init_screen/form_parts.h"
#include "view/init_screen/forgot_password_form.h"

DesktopForgotPassword::DesktopForgotPassword(QWidget *parent)
    : QWidget(parent)
    , m_form(new ForgotPasswordForm)
    , m_panel(new BrandingPanel(BrandingCopy::reset()))
{
    FormParts::besidePanel(this, m_form, m_panel);
}
