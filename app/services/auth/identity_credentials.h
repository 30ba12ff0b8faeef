#pragma once

#include <QString>

#include <chrono>

// What the identity service issues at sign-in, sign-up or refresh: the
// identity token, the refresh token that renews it, and the identity
// token's lifetime. All of it is secret.
struct IdentityCredentials {
    QString idToken;
    QString refreshToken; // empty when the service sent none
    std::chrono::seconds expiresIn{3600};
};
