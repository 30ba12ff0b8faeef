#pragma once

#include <QString>

class FirebaseApp;

// App attestation for the default app. The desktop has no attestation
// provider; a debug token, when the build configures one, is the only
// attestation there is, so activation records which one is in use.
class FirebaseAppCheck {
public:
    enum class Provider { none, debug };

    static void activate(const FirebaseApp &app);
    static Provider provider();
};
