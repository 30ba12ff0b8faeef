#pragma once

#include "services/auth/session_navigator.h"

// A navigator that counts how often it showed the sign-in screen; the
// screen stays until leave() (or the next show fails when told to).
class FakeSessionNavigator : public SessionNavigator {
    Q_OBJECT
public:
    using SessionNavigator::SessionNavigator;

    QCoro::Task<> showSignInAsOnlyScreen() override;

    int timesShown() const { return m_shown; }
    bool isShowing() const { return m_showing; }
    // The sign-in route leaves the stack.
    void leave();
    void failNextShow() { m_failNext = true; }

signals:
    void left();

private:
    int m_shown = 0;
    bool m_showing = false;
    bool m_failNext = false;
};
