#pragma once

#include <QString>

// The build-time settings: the addresses of the services and the Firebase
// options. Start-up reads them once with fromBuild(); tests build their own.
struct AppConfig {
    struct FirebaseOptions {
        QString apiKey;
        QString appId;
        QString messagingSenderId;
        QString projectId;
        QString databaseUrl;
        QString storageBucket;
        QString androidClientId;
        QString iosClientId;
        QString iosBundleId;
        QString appCheckDebugToken;
    };

    QString apiBaseUrl;
    QString identityOrigin;
    QString secureTokenOrigin;
    QString storageOrigin;
    QString avatarServiceUrl;
    // Where the App Check debug token is exchanged (used only with one).
    QString appCheckOrigin;
    FirebaseOptions firebase;

    // The values this build was configured with, checked by validate().
    static AppConfig fromBuild();

    // Throws AppException unless every service address is an https URL, or
    // an http URL of a loopback host (the local stack). The App Check
    // exchange counts only when a debug token is configured.
    void validate() const;

    // The REST base URL, with a "/" appended when it does not end in one.
    QString _resolveApiBaseUrl() const;
};
