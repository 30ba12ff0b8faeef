/*
 * Gives each Method its text form and derives the wire verb from that text.
 */
#include "services/api/method.h"

QString toString(Method method)
{
    switch (method) {
    case Method::post:
        return QStringLiteral("Method.post");
    case Method::put:
        return QStringLiteral("Method.put");
    case Method::Delete:
        return QStringLiteral("Method.delete");
    }
    Q_UNREACHABLE();
}

QByteArray httpVerb(Method method)
{
    // "Method.delete" gives "DELETE" and "Method.put" gives "PUT".
    return toString(method).section(QLatin1Char('.'), -1).toUpper().toLatin1();
}
