#pragma once

#include <QMargins>

// The margins of a record page around a table that needs `tableWidth` px to
// show every title and date whole: `wanted` where the page has room for
// both; on a narrower page the right margin gives way first, down to the
// left one.
QMargins tableMargins(const QMargins &wanted, int pageWidth, int tableWidth);
