/*
 * Creates format errors and re-roots one under an outer key or index.
 */
#include "model/format_error.h"

FormatError::FormatError(const QString &path, const QString &reason)
    : JsonPathError(path, reason)
{
}

FormatError FormatError::under(const QString &segment) const
{
    return FormatError(joinedPath(segment, path()), reason());
}
