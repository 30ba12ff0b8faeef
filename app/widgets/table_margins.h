#pragma once

#include <QMargins>

#include <functional>

class QAbstractScrollArea;
class QObject;
class QWidget;

// Sets the margins of a page around its table, whose header and rows need
// `tableWidth` px to show their texts whole (and the rows' scroll bar
// beside them): `wanted` where the page has room for both; on a narrower
// page the right margin gives way first, down to the left one. They apply
// at once, so a new width never shows with the old margins.
void fitMarginsToTable(QWidget *page, const QMargins &wanted, int tableWidth, const QAbstractScrollArea *rows);

// Runs `apply` with the width the rows' scroll bar takes from them (0 while
// it is hidden), now and whenever it changes, for as long as `receiver`
// lives. A header as wide as the rows' area lays its titles out in the rest,
// so they stand over the rows' columns.
void followScrollBarRoom(QAbstractScrollArea *rows, QObject *receiver, std::function<void(int room)> apply);
