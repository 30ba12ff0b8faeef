#pragma once

#include <QString>

// The kinds of a spreadsheet column, in their stored order.
enum class ColumnType { text, image };

// One spreadsheet column: its name (may be empty, need not be unique) and
// its kind. An edited column is replaced by a new one, never changed in place.
struct ColumnConfig {
    QString name;
    ColumnType type = ColumnType::text;

    bool operator==(const ColumnConfig &other) const = default;
};
