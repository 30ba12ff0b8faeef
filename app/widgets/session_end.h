#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

// How a page ends the signed-in session: the running syncs stop, storage
// signs out, the preferences and the server token are cleared, and the
// splash screen becomes the only screen. The main view's shell, which knows
// that screen, puts its way in place as the application starts; a page
// only asks.
class SessionEnd {
public:
    using Way = std::function<QCoro::Task<>(QPointer<QWidget> from)>;

    SessionEnd() = delete;

    static void setWay(Way way);
    // `from` is any widget of the screen that logs out. Never fails.
    static QCoro::Task<> run(QPointer<QWidget> from);
};
