#pragma once

#include "model/sheet/sheet_content.h"

#include <nlohmann/json.hpp>

#include <optional>

// The sheet a record opens with while its folder holds no "data.csv": one
// column per entry of its column list (`category_data`) and 10 empty rows.
// A map entry names the column by its "text" ("Column" without one) and is
// a picture column when its "type" is "image"; any other entry is a text
// column "Column"; no entries (or no list) give one text column "Column 1".
SheetContent fallbackSheet(const std::optional<nlohmann::ordered_json> &categoryData);
