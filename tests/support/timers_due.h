#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>

// Runs the event loop until every timer of this thread that was started
// before the call for at most `span` has fired, then handles what those
// timers posted. A check that something did not happen within a delay of the
// application's own is made after that delay in the event loop's own order:
// timers fire in the order they fall due, and the marker falls due last (a
// coarse timer may fire up to 5 % late, so it waits that much longer).
inline void runTimersDueWithin(std::chrono::milliseconds span)
{
    QEventLoop loop;
    QTimer marker;
    marker.setSingleShot(true);
    marker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&marker, &QTimer::timeout, &loop, &QEventLoop::quit);
    marker.start(span + span / 20 + std::chrono::milliseconds(1));
    loop.exec();
    QCoreApplication::sendPostedEvents();
}
