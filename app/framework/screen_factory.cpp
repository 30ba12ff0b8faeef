/*
 * Keeps one registered maker per screen in function-local statics and builds screens on demand.
 * Registering again replaces the maker; a missing maker, or one that returns null, throws.
 */
#include "framework/screen_factory.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace {
ScreenFactory::Maker &signInMaker()
{
    // Built on first use, so registration does not depend on static initialisation order.
    static ScreenFactory::Maker maker;
    return maker;
}

ScreenFactory::Maker &mainViewMaker()
{
    static ScreenFactory::Maker maker;
    return maker;
}

QWidget *make(const ScreenFactory::Maker &maker, const char *what)
{
    QWidget *screen = maker ? maker() : nullptr;
    if (!screen)
        throw std::logic_error(std::string("no ") + what + " screen registered");
    return screen;
}
} // namespace

void ScreenFactory::setSignIn(Maker maker)
{
    signInMaker() = std::move(maker);
}

void ScreenFactory::setMainView(Maker maker)
{
    mainViewMaker() = std::move(maker);
}

QWidget *ScreenFactory::createSignIn()
{
    return make(signInMaker(), "sign-in");
}

QWidget *ScreenFactory::createMainView()
{
    return make(mainViewMaker(), "main view");
}
