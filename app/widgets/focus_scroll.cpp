/*
 * Turns a scroll area into a holder that takes no focus and scrolls to any descendant control that
 * gains it.
 */
#include "widgets/focus_scroll.h"

#include <QApplication>
#include <QScrollArea>

void FocusScroll::holdControls(QScrollArea *area)
{
    area->setFocusPolicy(Qt::NoFocus);
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget *, QWidget *now) {
        if (now && area->widget() && area->widget()->isAncestorOf(now))
            area->ensureWidgetVisible(now);
    });
}
