#pragma once

#include "model/json_path_error.h"

// A value of the wrong JSON type, or a required key that is absent or null.
class DecodeError : public JsonPathError {
public:
    DecodeError(const QString &path, const QString &reason);

    // The same failure seen from the value that holds this one at `segment`
    // (a key, or an index written as "[3]").
    DecodeError under(const QString &segment) const;
};
