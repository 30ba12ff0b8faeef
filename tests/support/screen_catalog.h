#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

// One picture of vandro-screens: a screen or element made inside a window of
// the given size, optionally driven into a state before it is grabbed.
struct ScreenShot {
    QString name;
    QSize size;
    std::function<QWidget *(QWidget *window)> make;
    std::function<void(QWidget *screen)> prepare{};
    int settleMs = 400;
};

QList<ScreenShot> screenCatalog();

// Lays `shot` out in `window` as the app root lays out its screens: the
// screen filling the window, sized as the shot asks, and the window's top
// layer above it. Returns the screen.
QWidget *placeShot(const ScreenShot &shot, QWidget &window);
