/*
 * Builds the settings from the values compiled into the build and checks them before use:
 * fromBuild copies each value into an AppConfig, then calls validate. validate hands every service
 * address to requireSecureOrigin and lets its exception end start-up. The App Check origin is
 * fixed here rather than taken from the build, and it is checked only when a debug token makes it
 * reachable.
 */
#include "platform/app_config.h"

#include "platform/http/origin_policy.h"

#include <vandro_config.h>

#include <QUrl>

AppConfig AppConfig::fromBuild()
{
    namespace c = vandro::config;
    // The build values are C strings; each is read as UTF-8.
    const auto text = [](const char *value) { return QString::fromUtf8(value); };
    AppConfig config;
    config.apiBaseUrl = text(c::apiBaseUrl);
    config.identityOrigin = text(c::identityOrigin);
    config.secureTokenOrigin = text(c::secureTokenOrigin);
    config.storageOrigin = text(c::storageOrigin);
    config.avatarServiceUrl = text(c::avatarServiceUrl);
    config.appCheckOrigin = QStringLiteral("https://content-firebaseappcheck.googleapis.com");
    config.firebase.apiKey = text(c::firebaseApiKey);
    config.firebase.appId = text(c::firebaseAppId);
    config.firebase.messagingSenderId = text(c::firebaseMessagingSenderId);
    config.firebase.projectId = text(c::firebaseProjectId);
    config.firebase.databaseUrl = text(c::firebaseDatabaseUrl);
    config.firebase.storageBucket = text(c::firebaseStorageBucket);
    config.firebase.androidClientId = text(c::firebaseAndroidClientId);
    config.firebase.iosClientId = text(c::firebaseIosClientId);
    config.firebase.iosBundleId = text(c::firebaseIosBundleId);
    config.firebase.appCheckDebugToken = text(c::firebaseAppCheckDebugToken);
    config.validate();
    return config;
}

void AppConfig::validate() const
{
    for (const QString *address : {&apiBaseUrl, &identityOrigin, &secureTokenOrigin, &storageOrigin,
                                   &avatarServiceUrl, &firebase.databaseUrl})
        requireSecureOrigin(QUrl(*address));
    // Without a debug token, FirebaseAppCheck never creates a transport, so this origin is never
    // contacted and needs no check.
    if (!firebase.appCheckDebugToken.isEmpty())
        requireSecureOrigin(QUrl(appCheckOrigin));
}

QString AppConfig::_resolveApiBaseUrl() const
{
    // A base ending in "v1" becomes "v1/"; one already ending in "/" is returned as is, so no
    // double slash appears.
    return apiBaseUrl.endsWith(QLatin1Char('/')) ? apiBaseUrl : apiBaseUrl + QLatin1Char('/');
}
