/*
 * Runs the sign-out sequence after a 401. It removes the sign-in preferences, then waits on the
 * navigator's sign-in screen, while a static flag turns overlapping calls into no-ops.
 */
#include "services/auth/auth_session.h"

#include "platform/preferences.h"
#include "services/auth/session_logging.h"

#include <array>

namespace {

// Removed in this order; the sync folder and the offline choice survive.
constexpr std::array signInPreferences{"doctorId", "logged_in", "userName", "userProfile"};

} // namespace

QCoro::Task<> AuthSession::handleUnauthorized()
{
    if (s_inProgress)
        co_return;
    s_inProgress = true;
    try {
        for (const char *key : signInPreferences)
            prefs().remove(QString::fromLatin1(key));
        // A local guarded pointer: when no navigator is set, or it was destroyed, only the
        // preferences are removed.
        const QPointer<SessionNavigator> navigator = navigatorKey;
        if (navigator)
            co_await navigator->showSignInAsOnlyScreen();
    } catch (const std::exception &error) {
        qCWarning(lcSession) << "Ending the session failed:" << error.what();
    } catch (...) {
        qCWarning(lcSession) << "Ending the session failed";
    }
    s_inProgress = false;
}
