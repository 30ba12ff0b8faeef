#pragma once

#include "services/auth/session_navigator.h"

#include <QCoroTask>
#include <QPointer>

// Ends the session when the REST server answers 401: removes the sign-in
// preferences and makes the sign-in screen the only screen, once for a burst
// of such answers.
class AuthSession {
public:
    AuthSession() = delete;

    // The app's navigator, set by the app root; empty before it exists.
    static inline QPointer<SessionNavigator> navigatorKey;

    // Started, not awaited, after the token was cleared. Does nothing while
    // an earlier call runs, i.e. until the sign-in screen it showed has left
    // the stack. Never fails: a failure is logged and ends the run.
    static QCoro::Task<> handleUnauthorized();

    static bool isHandlingUnauthorized() { return s_inProgress; }

private:
    static inline bool s_inProgress = false;
};
