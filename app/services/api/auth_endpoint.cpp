/*
 * Renders an endpoint for logs, showing header and body keys but never their values.
 */
#include "services/api/auth_endpoint.h"

#include <QStringList>

namespace {

QString keyList(const QStringList &keys)
{
    return QLatin1Char('{') + keys.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString bodyText(const std::optional<nlohmann::ordered_json> &body)
{
    // A missing body and a JSON null both print as "null"; any other body prints its top-level
    // keys in order.
    if (!body || body->is_null())
        return QStringLiteral("null");
    QStringList keys;
    for (const auto &item : body->items())
        keys.append(QString::fromStdString(item.key()));
    return keyList(keys);
}

} // namespace

QString AuthEndpoint::toString() const
{
    return QStringLiteral("AuthEndpoint{path: %1, method: %2, headers: %3, body: %4}")
        .arg(path, ::toString(method), keyList(headers.keys()), bodyText(body));
}
