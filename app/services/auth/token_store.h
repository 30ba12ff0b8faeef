#pragma once

#include "platform/secret_store.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// The REST server's session token: held in memory for the request hook and
// kept across runs in the secure credential store under "server_jwt".
class TokenStore : public QObject {
    Q_OBJECT
public:
    static constexpr const char *storageKey = "server_jwt";

    explicit TokenStore(std::shared_ptr<SecretStore> secrets, QObject *parent = nullptr);

    // The process-wide store, made on first use over the desktop's secure
    // credential store unless setInstance installed one.
    static TokenStore &instance();
    // Replaces the process-wide store (tests; start-up with the store the
    // platform provides). Operations still running on the old one end
    // without effect.
    static void setInstance(std::unique_ptr<TokenStore> store);

    const std::optional<QString> &token() const { return m_token; }
    // True once the stored token has been read, set or removed in this run.
    bool isLoaded() const { return m_loaded; }

    // Reads the stored token once per run. An unreadable store, or a stored
    // value unfit for a header, means "no token".
    QCoro::Task<> hydrate();
    // Holds `token` at once, then stores it. A token with anything but
    // visible ASCII is refused with AppException before anything changes.
    // When the store cannot be written the token is kept for this run only.
    QCoro::Task<> setToken(QString token);
    // Forgets the token at once, then removes the stored one. Reports no
    // failure, so every sign-out completes.
    QCoro::Task<> clear();

signals:
    // The session token was dropped (sign-out or a 401 answer).
    void cleared();

private:
    std::shared_ptr<SecretStore> m_secrets;
    std::optional<QString> m_token;
    bool m_loaded = false;
};
