/*
 * Holds one screen inside a route widget, reports the route's result through a shared
 * RouteOutcome, and keeps focus inside the route. rememberFocus saves the focused descendant for
 * restoreFocus. The destructor completes the outcome with an empty result, which does nothing if
 * finish already ran.
 */
#include "framework/route.h"

#include "framework/navigator.h"

#include <QApplication>

Route::Route(QWidget *screen)
    : m_screen(screen)
{
    if (screen)
        screen->setParent(this);
}

Route::~Route()
{
    m_outcome.complete(QVariant());
}

QWidget *Route::screen() const
{
    return m_screen;
}

Navigator *Route::navigator() const
{
    // A route counts as on a stack only while a navigator is its parent widget; otherwise this is
    // null.
    return qobject_cast<Navigator *>(parentWidget());
}

RouteOutcome Route::outcome() const
{
    return m_outcome;
}

bool Route::isCurrent() const
{
    const Navigator *nav = navigator();
    return nav && nav->topRoute() == this;
}

void Route::leave(const QVariant &result)
{
    if (Navigator *nav = navigator())
        nav->removeRoute(this, result);
}

Route *Route::of(const QWidget *widget)
{
    // Starts at the widget itself, so passing a route returns that route.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *route = qobject_cast<const Route *>(w))
            return const_cast<Route *>(route);
    }
    return nullptr;
}

void Route::activate()
{
    if (restoreFocus())
        return;
    // Keep the focus out of the routes beneath.
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        setFocus(Qt::OtherFocusReason);
}

bool Route::restoreFocus()
{
    // What had the focus when this route was covered, else what the screen
    // asked for before it was shown.
    QWidget *wanted = m_lastFocus ? m_lastFocus.data() : focusWidget();
    // Rejects the route itself and anything no longer inside it, which leaves activate to focus
    // the route.
    if (!wanted || wanted == this || !isAncestorOf(wanted))
        return false;
    wanted->setFocus(Qt::OtherFocusReason);
    return true;
}

void Route::rememberFocus()
{
    QWidget *focus = QApplication::focusWidget();
    m_lastFocus = (focus && isAncestorOf(focus)) ? focus : nullptr;
}

void Route::finish(const QVariant &result)
{
    if (m_outcome.isCompleted())
        return;
    emit finished(result);
    m_outcome.complete(result);
}
