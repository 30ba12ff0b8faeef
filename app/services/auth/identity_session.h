#pragma once

#include "platform/firebase/firebase_credentials.h"
#include "platform/secret_store.h"
#include "services/auth/firebase_rest_auth.h"
#include "services/auth/identity_credentials.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

class TokenStore;

// The signed-in doctor's identity with the identity service, which
// authorises the cloud storage and database requests. The identity token
// lives in memory only; its refresh token only in the secure store, so a
// later run renews the identity token from there. A token with less than
// five minutes left is renewed before it is handed out.
class IdentitySession : public QObject, public FirebaseCredentials {
    Q_OBJECT
public:
    static constexpr const char *storageKey = "identity_refresh_token";
    static constexpr std::chrono::minutes refreshMargin{5};
    using Clock = std::function<QDateTime()>;

    IdentitySession(std::shared_ptr<FirebaseRestAuth> auth, std::shared_ptr<SecretStore> secrets,
                    Clock clock = Clock(), QObject *parent = nullptr);

    // Begins the session that a sign-in or sign-up issued. When the refresh
    // token cannot be stored the session ends with the identity token's
    // life. A token unfit for a header is refused with AppException.
    QCoro::Task<> start(IdentityCredentials credentials);

    // Empty when nobody is signed in, or when the service refused to renew
    // the session (which ends it). A renewal that fails on the way (no
    // connection) throws its HttpError and keeps the session.
    QCoro::Task<QString> idToken() override;

    // Ends the session: forgets the identity token and removes the stored
    // refresh token. Never fails.
    QCoro::Task<> signOut();

    // Ends the session whenever the REST server's session ends (sign-out,
    // a 401 answer), i.e. whenever `tokens` is cleared.
    void followServerSession(TokenStore &tokens);

signals:
    void renewalEnded();

private:
    enum class State { Unknown, SignedOut, SignedIn };

    QCoro::Task<QString> renew();
    QDateTime now() const;
    bool isFresh() const;

    std::shared_ptr<FirebaseRestAuth> m_auth;
    std::shared_ptr<SecretStore> m_secrets;
    Clock m_clock;
    State m_state = State::Unknown; // Unknown: a refresh token may be stored from an earlier run
    QString m_idToken;
    QDateTime m_expiresAt;
    quint64 m_generation = 0; // changes with every start and sign-out
    bool m_renewing = false;
};
