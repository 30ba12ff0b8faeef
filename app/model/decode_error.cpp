/*
 * Creates decode errors and re-roots one under an outer key or index.
 */
#include "model/decode_error.h"

DecodeError::DecodeError(const QString &path, const QString &reason)
    : JsonPathError(path, reason)
{
}

DecodeError DecodeError::under(const QString &segment) const
{
    return DecodeError(joinedPath(segment, path()), reason());
}
