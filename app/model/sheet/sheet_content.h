#pragma once

#include "model/sheet/column_config.h"

#include <QList>
#include <QStringList>

// A whole sheet as a value: its columns and, per row, one text per column.
// What "data.csv" is read into and written from.
struct SheetContent {
    QList<ColumnConfig> columns;
    QList<QStringList> rows;

    bool operator==(const SheetContent &other) const = default;
};
