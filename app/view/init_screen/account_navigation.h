#pragma once

#include <functional>

class QWidget;

// How the account screens move between one another on the navigator's
// stack. `from` is any widget of the screen that moves.
class AccountNavigation {
public:
    using Maker = std::function<QWidget *()>;

    // Pushes a page holding the made screen on top of the stack.
    static void push(const QWidget *from, const Maker &make);
    // Replaces the route of `from`, and whatever lies above it, by a page
    // holding the made screen. Nothing is made when that route has left the
    // stack.
    static void replace(const QWidget *from, const Maker &make);
    // Makes a page holding the made screen the only route, so no account
    // screen stays beneath it whatever detours came before (a route the
    // session waits on leaves too). Nothing is made when the route of `from`
    // has left the stack.
    static void replaceAll(const QWidget *from, const Maker &make);
    // Takes the route of `from` off the stack.
    static void close(const QWidget *from);
    // True while the route of `from` is on its navigator's stack, or while
    // `from` stands outside any navigator.
    static bool isShown(const QWidget *from);
};
