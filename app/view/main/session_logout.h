#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

// Ends the signed-in session from a screen: signs out of storage, clears
// every preference and the server token, then replaces the screen by the
// splash screen, which goes on to sign-in. When a step fails the screen
// stays and shows the failure.
class SessionLogout {
public:
    SessionLogout() = delete;

    // `from` is any widget of the screen to replace. Never fails.
    static QCoro::Task<> run(QPointer<QWidget> from);
};
