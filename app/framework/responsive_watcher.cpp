/*
 * Tracks whether the widget's window is narrower than a threshold and emits narrowChanged only on
 * a change. It filters the widget for reparenting and show, moves its window filter to the new
 * window, and filters the window for resizes.
 */
#include "framework/responsive_watcher.h"

#include <QEvent>
#include <QWidget>

ResponsiveWatcher::ResponsiveWatcher(QWidget *widget, qreal narrowBelow)
    : QObject(widget)
    , m_widget(widget)
    , m_narrowBelow(narrowBelow)
    , m_narrow(widget->window()->width() < narrowBelow)
{
    widget->installEventFilter(this);
    watchWindow();
}

bool ResponsiveWatcher::isNarrow() const
{
    return m_narrow;
}

bool ResponsiveWatcher::eventFilter(QObject *watched, QEvent *event)
{
    // The widget may have been moved into another window.
    if (watched == m_widget && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)) {
        watchWindow();
        reevaluate();
    }
    if (watched == m_window && event->type() == QEvent::Resize)
        reevaluate();
    return QObject::eventFilter(watched, event);
}

void ResponsiveWatcher::watchWindow()
{
    QWidget *window = m_widget->window();
    if (window == m_window)
        return;
    // A top-level widget is its own window and keeps the filter installed in the constructor.
    if (m_window && m_window != m_widget)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window != m_widget)
        window->installEventFilter(this);
}

void ResponsiveWatcher::reevaluate()
{
    const bool narrow = m_widget->window()->width() < m_narrowBelow;
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    emit narrowChanged(narrow);
}
