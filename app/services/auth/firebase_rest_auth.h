#pragma once

#include "services/auth/identity_credentials.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <memory>

// The identity service's REST interface: sign-in, sign-up, the password
// reset mail and the renewal of an identity token. Its own plain network
// access manager: no bearer token, and a 401 means nothing special. Nothing
// is logged. Failures: a transport failure is the HttpError; an answer that
// is not JSON a FormatError; a success without the expected values a
// DecodeError; any other status a FirebaseRestAuthException.
class FirebaseRestAuth {
public:
    // `identityOrigin` serves "/v1/accounts:...", `secureTokenOrigin`
    // "/v1/token"; `apiKey` is empty when none is configured.
    FirebaseRestAuth(QString identityOrigin, QString secureTokenOrigin, QString apiKey);

    // The identity token of an existing account.
    QCoro::Task<QString> signIn(QString email, QString password) const;
    // Creates the account and gives its identity token.
    QCoro::Task<QString> signUp(QString email, QString password) const;

    // The same requests, giving every credential of the answer, for the
    // identity session.
    QCoro::Task<IdentityCredentials> signInCredentials(QString email, QString password) const;
    QCoro::Task<IdentityCredentials> signUpCredentials(QString email, QString password) const;

    // Asks the service to mail a password-reset link to `email`.
    QCoro::Task<> sendPasswordReset(QString email) const;

    // A new identity token for `refreshToken`.
    QCoro::Task<IdentityCredentials> refresh(QString refreshToken) const;

    const QString &_apiKey() const { return m_apiKey; }
    // Throws FirebaseRestAuthException "NO_API_KEY" when no key is configured.
    void _assertConfigured() const;

    // One JSON request; the decoded answer object of a 200 answer.
    QCoro::Task<nlohmann::ordered_json> _post(QUrl url, nlohmann::ordered_json body) const;

private:
    QCoro::Task<IdentityCredentials> passwordRequest(const char *path, QString email, QString password) const;
    QUrl identityUrl(const char *path) const;
    static QCoro::Task<nlohmann::ordered_json> exchange(std::shared_ptr<QNetworkAccessManager> network, QUrl url,
                                                        QByteArray contentType, QByteArray payload);

    QString m_identityOrigin;
    QString m_secureTokenOrigin;
    QString m_apiKey;
    std::shared_ptr<QNetworkAccessManager> m_network;
};
