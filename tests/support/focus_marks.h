#pragma once

#include <QAbstractItemView>
#include <QImage>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

// Where Tab has put the keyboard focus: a widget, or a cell of an item view
// (the view itself or the editor it opened on the cell, which comes and
// goes).
struct TabStop {
    QPointer<QWidget> widget;
    QPointer<QAbstractItemView> view;
    QPersistentModelIndex cell;

    // Where the focus stands now.
    static TabStop current();

    bool operator==(const TabStop &other) const;
    bool isGone() const;
    QString name() const;
};

// The stops Tab visits in `window` once round, from the first it comes
// back to; the walk begins where the focus stands, or at the first stop
// without a focus, and takes at most `limit` stops.
QList<TabStop> tabChain(QWidget *window, int limit = 400);

// Whether `after` differs from `before` as an eye sees it: a ring or a
// border of many clearly changed pixels, not a shade on a few edge pixels.
bool visiblyChanged(const QImage &before, const QImage &after);

// The widget that draws `control`'s focus: the control, or the box around
// it that holds no other control (a text field's outlined box, a card).
// The climb ends below `top`.
QWidget *markOwner(QWidget *control, const QWidget *top);

// What the window shows of `stop` and a little around it: its mark owner,
// or its cell of the view (the whole view with `wholeView`).
QImage lookOf(const TabStop &stop, bool wholeView = false);

// Walks Tab through `window` once around and names every stop whose focus
// shows no visible mark within `markTimeoutMs` (a mark that grows in is
// waited for), comparing each stop's look while the stop before it has the
// focus with its look once Tab has reached it; Tab that comes into an item
// view from outside it may mark the view as a whole. Empty when every stop
// shows its focus. A round in which the stops do not come round in the
// order Tab first showed them (a screen still filling in) is walked again,
// up to three rounds; after that the list holds "the Tab order changed in
// every round".
QStringList unmarkedTabStops(QWidget *window, int markTimeoutMs);
