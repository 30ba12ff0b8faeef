/*
 * Builds the error text and joins nested paths: an index follows its owner directly, a key follows
 * a dot.
 */
#include "model/json_path_error.h"

namespace {

std::string errorText(const QString &path, const QString &reason)
{
    return (path.isEmpty() ? reason : path + QStringLiteral(": ") + reason).toStdString();
}

} // namespace

JsonPathError::JsonPathError(const QString &path, const QString &reason)
    : std::runtime_error(errorText(path, reason))
    , m_path(path)
    , m_reason(reason)
{
}

QString JsonPathError::joinedPath(const QString &outer, const QString &inner)
{
    if (inner.isEmpty())
        return outer;
    // "data" and "[3]" give "data[3]"; "data[3]" and "createdAt" give "data[3].createdAt".
    if (inner.startsWith(QLatin1Char('[')))
        return outer + inner;
    return outer + QLatin1Char('.') + inner;
}
