#pragma once

#include "framework/route_outcome.h"

#include <QCoroTask>
#include <QList>
#include <QVariant>
#include <QWidget>

#include <functional>

class Route;
class SessionNavigator;

// The window's stack of routes. Every push takes ownership of the route and
// returns a task that completes with the route's result when the route leaves
// the stack, however it leaves (popped, replaced, removed, destroyed).
// Routes that leave are deleted later, never inside the caller's handler.
// When the navigator goes, every caller still waiting goes on at once, and a
// route pushed from then on ends at once with an empty result.
class Navigator : public QWidget {
    Q_OBJECT
public:
    using RoutePredicate = std::function<bool(const Route *)>;

    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    // The navigator that holds `widget`, or nothing.
    static Navigator *of(const QWidget *widget);

    QCoro::Task<QVariant> push(Route *route);
    // Pushes `route` and removes the current top, which finishes with `result`.
    QCoro::Task<QVariant> pushReplacement(Route *route, const QVariant &result = {});
    // Pushes `route` after removing routes from the top down until `keep`
    // holds for one (that one and those beneath it stay).
    QCoro::Task<QVariant> pushAndRemoveUntil(Route *route, const RoutePredicate &keep);
    // Pushes `route` as the only route.
    QCoro::Task<QVariant> pushAndRemoveAll(Route *route);

    // Removes the top route with `result`; nothing when the stack is empty.
    void pop(const QVariant &result = {});
    // Removes `route` wherever it stands; nothing when it is not on the stack.
    void removeRoute(Route *route, const QVariant &result = {});

    // Bottom first.
    QList<Route *> routes() const;
    Route *topRoute() const;
    int depth() const;

    // What the session uses to show the sign-in screen (owned by this).
    SessionNavigator *sessionNavigator() const;

signals:
    void routesChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<QVariant> endAtOnce(Route *route);
    void insertOnTop(Route *route);
    void takeOff(Route *route, const QVariant &result);
    void forget(QObject *route);
    void updateStack(Route *previousTop);

    QList<Route *> m_routes;
    // Of the routes that left, until their callers have gone on.
    QList<RouteOutcome> m_leftOutcomes;
    SessionNavigator *m_session = nullptr;
    bool m_ending = false;
};
