#pragma once

#include "model/json_path_error.h"

// A text that should hold an ISO-8601 date-time and does not.
class FormatError : public JsonPathError {
public:
    FormatError(const QString &path, const QString &reason);

    // The same failure seen from the value that holds this one at `segment`.
    FormatError under(const QString &segment) const;
};
