/*
 * Keeps a stack of routes as child widgets, top last, and hands each pusher a task that completes
 * with the result its route finishes with. Every change goes through insertOnTop or takeOff and
 * then updateStack, which shows the routes from the topmost opaque one upward, hides those below
 * and activates a new top. Removed routes are hidden, finished and deleted later, and their
 * outcomes are kept so the destructor can resume callers still waiting. A route deleted elsewhere
 * is dropped through forget.
 */
#include "framework/navigator.h"

#include "framework/navigator_session.h"
#include "framework/route.h"

#include <algorithm>
#include <utility>

namespace {
// Turns an outcome into the task every push method returns; the task ends when the outcome is
// awaited to its result.
QCoro::Task<QVariant> awaitOutcome(RouteOutcome outcome)
{
    co_return co_await outcome;
}
} // namespace

Navigator::Navigator(QWidget *parent)
    : QWidget(parent)
    , m_session(new NavigatorSession(this))
{
}

Navigator::~Navigator()
{
    // From here on any push ends its route at once.
    m_ending = true;
    // The routes complete their outcomes as they go; the stack must not
    // react.
    const QList<Route *> routes = std::exchange(m_routes, {});
    QList<RouteOutcome> outcomes = std::exchange(m_leftOutcomes, {});
    for (auto it = routes.crbegin(); it != routes.crend(); ++it) {
        disconnect(*it, nullptr, this, nullptr);
        // Taken before the delete, since the route cannot be asked afterwards.
        outcomes.append((*it)->outcome());
        delete *it;
    }
    // No turn of the event loop may come any more (the window goes at exit):
    // the callers go on now, with the screens gone, so none is left waiting.
    for (const RouteOutcome &outcome : std::as_const(outcomes))
        outcome.resumeWaiters();
}

Navigator *Navigator::of(const QWidget *widget)
{
    // Walks up from the widget itself to the nearest enclosing Navigator.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *navigator = qobject_cast<const Navigator *>(w))
            return const_cast<Navigator *>(navigator);
    }
    return nullptr;
}

QCoro::Task<QVariant> Navigator::push(Route *route)
{
    if (m_ending)
        return endAtOnce(route);
    // Taken first, because the returned task waits on the outcome rather than on the route.
    const RouteOutcome outcome = route->outcome();
    Route *previousTop = topRoute();
    insertOnTop(route);
    // previousTop lets updateStack activate the top only when it changed.
    updateStack(previousTop);
    return awaitOutcome(outcome);
}

QCoro::Task<QVariant> Navigator::pushReplacement(Route *route, const QVariant &result)
{
    if (m_ending)
        return endAtOnce(route);
    const RouteOutcome outcome = route->outcome();
    Route *previousTop = topRoute();
    insertOnTop(route);
    // The old top leaves with `result`; the new route is already on top, so the stack is never
    // empty in between.
    if (previousTop)
        takeOff(previousTop, result);
    updateStack(previousTop);
    return awaitOutcome(outcome);
}

QCoro::Task<QVariant> Navigator::pushAndRemoveUntil(Route *route, const RoutePredicate &keep)
{
    if (m_ending)
        return endAtOnce(route);
    const RouteOutcome outcome = route->outcome();
    Route *previousTop = topRoute();
    QList<Route *> leaving;
    // Collects routes from the top down until one that `keep` accepts; that route and all below it
    // stay. With keepNone every route leaves.
    for (auto it = m_routes.crbegin(); it != m_routes.crend() && !keep(*it); ++it)
        leaving.append(*it);
    insertOnTop(route);
    // Each leaving route finishes with a null result.
    for (Route *old : leaving)
        takeOff(old, QVariant());
    updateStack(previousTop);
    return awaitOutcome(outcome);
}

QCoro::Task<QVariant> Navigator::pushAndRemoveAll(Route *route)
{
    const RoutePredicate keepNone = [](const Route *) { return false; };
    return pushAndRemoveUntil(route, keepNone);
}

void Navigator::pop(const QVariant &result)
{
    // Does nothing on an empty stack.
    if (Route *top = topRoute())
        removeRoute(top, result);
}

void Navigator::removeRoute(Route *route, const QVariant &result)
{
    // A route not on the stack, such as one already removed, is ignored, so a second removal does
    // nothing.
    if (!m_routes.contains(route))
        return;
    Route *previousTop = topRoute();
    takeOff(route, result);
    updateStack(previousTop);
}

QList<Route *> Navigator::routes() const
{
    return m_routes;
}

Route *Navigator::topRoute() const
{
    return m_routes.isEmpty() ? nullptr : m_routes.last();
}

int Navigator::depth() const
{
    return int(m_routes.size());
}

SessionNavigator *Navigator::sessionNavigator() const
{
    return m_session;
}

void Navigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Every route, shown or hidden, is kept at the navigator's full size.
    for (Route *route : std::as_const(m_routes))
        route->setGeometry(rect());
}

QCoro::Task<QVariant> Navigator::endAtOnce(Route *route)
{
    const RouteOutcome outcome = route->outcome();
    // The route never enters the stack; deleting it completes its outcome, so the task gets a
    // result without the route ever being shown.
    delete route;
    return awaitOutcome(outcome);
}

void Navigator::insertOnTop(Route *route)
{
    // The old top saves its focus before the new route covers it.
    if (Route *top = topRoute())
        top->rememberFocus();
    route->setParent(this);
    route->setGeometry(rect());
    m_routes.append(route);
    // Lets the stack drop the route if something else deletes it.
    connect(route, &QObject::destroyed, this, &Navigator::forget);
}

void Navigator::takeOff(Route *route, const QVariant &result)
{
    m_routes.removeOne(route);
    // Disconnected so the coming deleteLater does not reach forget for a route already off the
    // stack.
    disconnect(route, &QObject::destroyed, this, &Navigator::forget);
    route->hide();
    route->finish(result);
    // Its callers go on at a later turn of the event loop, which may never
    // come if the navigator goes first; the route itself may be gone by then.
    m_leftOutcomes.removeIf([](const RouteOutcome &outcome) { return !outcome.isAwaited(); });
    m_leftOutcomes.append(route->outcome());
    route->deleteLater();
}

void Navigator::forget(QObject *route)
{
    // A route deleted by someone else: only its address is still usable.
    const auto it = std::find_if(m_routes.begin(), m_routes.end(),
                                 [route](const Route *r) { return static_cast<const QObject *>(r) == route; });
    if (it == m_routes.end())
        return;
    // When the deleted route was the top, a null previousTop makes updateStack activate the route
    // now on top; otherwise the unchanged top is passed and not activated again.
    const bool wasTop = std::next(it) == m_routes.end();
    Route *previousTop = wasTop ? nullptr : topRoute();
    m_routes.erase(it);
    updateStack(previousTop);
}

void Navigator::updateStack(Route *previousTop)
{
    // Routes below the topmost opaque one are hidden; with no opaque route all are shown. E.g. for
    // [page, opaque page, dialog], indices 1 and 2 are shown.
    qsizetype firstShown = 0;
    for (qsizetype i = m_routes.size() - 1; i >= 0; --i) {
        if (m_routes.at(i)->isOpaque()) {
            firstShown = i;
            break;
        }
    }
    for (qsizetype i = 0; i < m_routes.size(); ++i) {
        Route *route = m_routes.at(i);
        if (i < firstShown) {
            route->hide();
        } else {
            route->show();
            // Raised in stack order, so each route ends above those beneath it.
            route->raise();
        }
    }
    Route *top = topRoute();
    if (top && top != previousTop)
        top->activate();
    // Emitted after every change, also one that left the top in place.
    emit routesChanged();
}
