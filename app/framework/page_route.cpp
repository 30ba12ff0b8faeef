/*
 * Wraps a screen edge to edge in a route painted with the window background, opaque so the routes
 * beneath are hidden.
 */
#include "framework/page_route.h"

#include <QVBoxLayout>

PageRoute::PageRoute(QWidget *screen)
    : Route(screen)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (screen)
        layout->addWidget(screen);
}

bool PageRoute::isOpaque() const
{
    return true;
}
