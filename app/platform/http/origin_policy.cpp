/*
 * Accepts only valid addresses with a host and an https scheme, or http to localhost or a loopback
 * IP; any other address throws AppException, and neither message shows the query or user info.
 */
#include "platform/http/origin_policy.h"

#include "utils/app_exception.h"

#include <QHostAddress>

void requireSecureOrigin(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        throw AppException(QStringLiteral("Invalid server address: %1").arg(url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)));
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return;
    // A host that is not an IP literal makes a null QHostAddress, which is not loopback, so only
    // the name localhost passes as a name.
    const bool loopback = url.host() == QLatin1String("localhost") || QHostAddress(url.host()).isLoopback();
    if (scheme == QLatin1String("http") && loopback)
        return;
    throw AppException(QStringLiteral("Insecure server address refused: %1").arg(url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)));
}
