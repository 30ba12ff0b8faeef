/*
 * Moves account screens on the navigator stack that is found from a widget; each helper looks up
 * the widget's route or navigator and returns without effect when none is found. Screens are made
 * through the Maker only after that check passes, so no screen is built for a route that has
 * already left the stack.
 */
#include "view/init_screen/account_navigation.h"

#include "framework/navigator.h"
#include "framework/page_route.h"
#include "framework/route.h"

void AccountNavigation::push(const QWidget *from, const Maker &make)
{
    if (Navigator *navigator = Navigator::of(from))
        (void)navigator->push(new PageRoute(make()));
}

void AccountNavigation::replace(const QWidget *from, const Maker &make)
{
    Route *route = Route::of(from);
    Navigator *navigator = route ? route->navigator() : nullptr;
    if (!navigator)
        return;
    const QList<Route *> routes = navigator->routes();
    // indexOf gives -1 once the route has left the stack; nothing is made then.
    const qsizetype index = routes.indexOf(route);
    if (index < 0)
        return;
    // Usually the route is the top one; a screen it opened may lie above it.
    const QList<Route *> beneath = routes.first(index);
    // Only the routes below the route of `from` survive. E.g. with the stack [A, B, C] and `from`
    // in B, beneath is [A], so B and C leave and the new page sits on A.
    const Navigator::RoutePredicate keep = [beneath](const Route *r) { return beneath.contains(const_cast<Route *>(r)); };
    (void)navigator->pushAndRemoveUntil(new PageRoute(make()), keep);
}

void AccountNavigation::replaceAll(const QWidget *from, const Maker &make)
{
    Route *route = Route::of(from);
    Navigator *navigator = route ? route->navigator() : nullptr;
    if (!navigator || !navigator->routes().contains(route))
        return;
    (void)navigator->pushAndRemoveAll(new PageRoute(make()));
}

void AccountNavigation::close(const QWidget *from)
{
    if (Route *route = Route::of(from))
        route->leave();
}

bool AccountNavigation::isShown(const QWidget *from)
{
    Route *route = Route::of(from);
    // A widget outside any route counts as shown.
    if (!route)
        return true;
    const Navigator *navigator = route->navigator();
    return navigator && navigator->routes().contains(route);
}
