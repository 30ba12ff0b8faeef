#pragma once

#include <QMargins>

class QAbstractScrollArea;
class QWidget;

// Sets the margins of a page around its table, whose header and rows need
// `tableWidth` px to show their texts whole (and the rows' scroll bar
// beside them): `wanted` where the page has room for both; on a narrower
// page the right margin gives way first, down to the left one. They apply
// at once, so a new width never shows with the old margins.
void fitMarginsToTable(QWidget *page, const QMargins &wanted, int tableWidth, const QAbstractScrollArea *rows);
