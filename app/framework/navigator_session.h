#pragma once

#include "services/auth/session_navigator.h"

#include <QPointer>

class Navigator;

// The session's view of the navigator: shows the registered sign-in screen
// as the only route.
class NavigatorSession : public SessionNavigator {
    Q_OBJECT
public:
    explicit NavigatorSession(Navigator *navigator);

    QCoro::Task<> showSignInAsOnlyScreen() override;

private:
    QPointer<Navigator> m_navigator;
};
