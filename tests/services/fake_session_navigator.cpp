/*
 * The show either throws once when armed or counts itself and waits for leave(), which emits the
 * signal that ends the wait.
 */
#include "services/fake_session_navigator.h"

#include <QCoroSignal>

#include <stdexcept>

QCoro::Task<> FakeSessionNavigator::showSignInAsOnlyScreen()
{
    if (m_failNext) {
        // The flag is cleared first, so only one show fails per failNextShow() call.
        m_failNext = false;
        throw std::runtime_error("no sign-in screen registered");
    }
    ++m_shown;
    m_showing = true;
    // The task suspends here until left is next emitted; the show has already been counted by
    // then.
    co_await qCoro(this, &FakeSessionNavigator::left);
}

void FakeSessionNavigator::leave()
{
    // The flag is cleared before emitting, so code resumed by the signal sees isShowing() as
    // false.
    m_showing = false;
    emit left();
}
