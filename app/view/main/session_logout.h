#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

// Ends the signed-in session from a screen: signs out of storage, clears
// every preference and the server token, then makes the splash screen the
// only screen, which goes on to sign-in. When a step fails the screen
// stays and shows the failure.
class SessionLogout {
public:
    SessionLogout() = delete;

    // `from` is any widget of the screen that logs out. Never fails.
    static QCoro::Task<> run(QPointer<QWidget> from);
};
