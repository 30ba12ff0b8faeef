#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

// Ends the signed-in session from a screen: stops the running syncs, signs
// out (DriveProvider::signOut: the preferences, storage and the server
// token), then makes the splash screen the only screen, which goes on to
// sign-in. When the sign-out fails the screen stays and shows why.
class SessionLogout {
public:
    SessionLogout() = delete;

    // `from` is any widget of the screen that logs out. Never fails.
    static QCoro::Task<> run(QPointer<QWidget> from);
};
