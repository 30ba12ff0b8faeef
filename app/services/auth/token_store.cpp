/*
 * Holds the REST session token in memory and mirrors it into a secret store under a fixed key;
 * instance() builds a keychain-backed store on first use unless one was installed. hydrate reads
 * the stored token once. setToken and clear mark the store as loaded before their first
 * suspension, so a hydrate that finishes later keeps their result.
 */
#include "services/auth/token_store.h"

#include "platform/keychain_secret_store.h"
#include "services/auth/header_safe_token.h"
#include "services/auth/session_logging.h"
#include "utils/app_exception.h"

#include <QPointer>

namespace {

std::unique_ptr<TokenStore> &installed()
{
    // A function-local static, so the default store is made lazily and setInstance can replace it.
    static std::unique_ptr<TokenStore> store;
    return store;
}

QString tokenKey()
{
    return QString::fromLatin1(TokenStore::storageKey);
}

} // namespace

TokenStore::TokenStore(std::shared_ptr<SecretStore> secrets, QObject *parent)
    : QObject(parent)
    , m_secrets(std::move(secrets))
{
}

TokenStore &TokenStore::instance()
{
    std::unique_ptr<TokenStore> &store = installed();
    if (!store)
        store = std::make_unique<TokenStore>(std::make_shared<KeychainSecretStore>());
    return *store;
}

void TokenStore::setInstance(std::unique_ptr<TokenStore> store)
{
    installed() = std::move(store);
}

QCoro::Task<> TokenStore::hydrate()
{
    if (m_loaded)
        co_return;
    QPointer<TokenStore> self(this);
    const std::shared_ptr<SecretStore> secrets = m_secrets;
    std::optional<QString> stored;
    try {
        stored = co_await secrets->read(tokenKey());
    } catch (...) {
        qCWarning(lcSession) << "Secure store unreadable; continuing without a session token";
    }
    // setToken or clear may have run meanwhile; what they did holds.
    if (!self || m_loaded)
        co_return;
    // A malformed stored value is ignored in memory but left in the secure store.
    if (stored && !isHeaderSafeToken(*stored)) {
        qCWarning(lcSession) << "Stored session token is malformed; ignoring it";
        stored.reset();
    }
    m_token = std::move(stored);
    m_loaded = true;
}

QCoro::Task<> TokenStore::setToken(QString token)
{
    if (!isHeaderSafeToken(token))
        throw AppException(QStringLiteral("The server sent a malformed session token."));
    // Held before the write so requests can use it at once, even if storing fails.
    m_token = token;
    m_loaded = true;
    const std::shared_ptr<SecretStore> secrets = m_secrets;
    bool stored = true;
    try {
        co_await secrets->write(tokenKey(), token);
    } catch (...) {
        stored = false;
    }
    if (stored)
        co_return;
    qCWarning(lcSession) << "Secure store unavailable; the session token is kept for this run only";
    // An older token must not come back at the next start.
    try {
        // A failed removal is ignored; the warning above already covers this run.
        co_await secrets->remove(tokenKey());
    } catch (...) {
    }
}

QCoro::Task<> TokenStore::clear()
{
    m_token.reset();
    m_loaded = true;
    // Emitted before the store is awaited, so listeners such as the identity session end their
    // session at once.
    emit cleared();
    const std::shared_ptr<SecretStore> secrets = m_secrets;
    try {
        co_await secrets->remove(tokenKey());
    } catch (...) {
        qCWarning(lcSession) << "Secure store unavailable; the stored session token could not be removed";
    }
}
