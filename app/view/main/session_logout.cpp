#include "view/main/session_logout.h"

#include "controller/drive_provider.h"
#include "framework/app_scope.h"
#include "view/main/main_view_logging.h"
#include "view/init_screen/account_navigation.h"
#include "view/init_screen/splash.h"
#include "view/sync/running_syncs.h"
#include "widgets/show_msg.h"

QCoro::Task<> SessionLogout::run(QPointer<QWidget> from)
{
    // Nothing of the session may go on writing while it ends.
    RunningSyncs::stopAll();
    // Awaited: a sign-out still clearing the token store after the next
    // sign-in would drop that session's token.
    const QString failure = co_await AppScope::current()->get<DriveProvider>().signOut();
    if (!failure.isEmpty()) {
        qCDebug(lcMainView).noquote() << QStringLiteral("Logout failed: %1").arg(failure);
        if (from)
            showErrorMsg(failure, from);
        co_return;
    }
    if (!from)
        co_return;
    AccountNavigation::replaceAll(from, [] { return new Splash; });
}
