#pragma once

#include <QObject>
#include <QCoroTask>

// What the session needs of the app's navigator: the UI framework implements
// it, so services never include a screen.
class SessionNavigator : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SessionNavigator() override = default;

    // Pushes a new sign-in screen and removes every other route, so it is
    // the only screen. Completes when that route leaves the stack again
    // (popped, replaced or destroyed).
    virtual QCoro::Task<> showSignInAsOnlyScreen() = 0;
};
