#pragma once

#include <functional>

class QWidget;

// The screens that code without a screen of its own must open (the session's
// sign-in screen, the splash's targets). The app root registers the makers,
// so services and the framework never include a view.
class ScreenFactory {
public:
    using Maker = std::function<QWidget *()>;

    static void setSignIn(Maker maker);
    static void setMainView(Maker maker);

    // A new screen; throws std::logic_error when no maker is registered.
    static QWidget *createSignIn();
    static QWidget *createMainView();
};
