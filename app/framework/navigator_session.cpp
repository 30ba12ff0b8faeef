/*
 * Shows a new sign-in screen as the navigator's only route and completes when that route leaves
 * the stack.
 */
#include "framework/navigator_session.h"

#include "framework/navigator.h"
#include "framework/page_route.h"
#include "framework/screen_factory.h"

NavigatorSession::NavigatorSession(Navigator *navigator)
    : SessionNavigator(navigator)
    , m_navigator(navigator)
{
}

QCoro::Task<> NavigatorSession::showSignInAsOnlyScreen()
{
    // Nothing is shown once the navigator has been destroyed.
    if (!m_navigator)
        co_return;
    auto *route = new PageRoute(ScreenFactory::createSignIn());
    QCoro::Task<QVariant> left = m_navigator->pushAndRemoveAll(route);
    co_await left;
}
