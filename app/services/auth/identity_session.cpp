/*
 * Holds the identity token for cloud requests in memory and its refresh token in a secret store.
 * start installs issued credentials, idToken hands out a fresh copy or calls renew, and signOut
 * (also run when the server token store is cleared) drops both. m_generation, bumped by start and
 * signOut, makes a renewal that was overtaken leave state and store alone. m_renewing and the
 * renewalEnded signal make idToken callers wait while a renewal runs. The helpers below log
 * secret-store failures and swallow them.
 */
#include "services/auth/identity_session.h"

#include "services/auth/firebase_rest_auth_exception.h"
#include "services/auth/header_safe_token.h"
#include "services/auth/session_logging.h"
#include "services/auth/token_store.h"
#include "utils/app_exception.h"

#include <QCoroSignal>
#include <QPointer>

namespace {

QString secretKey()
{
    return QString::fromLatin1(IdentitySession::storageKey);
}

// The shared pointer keeps the store alive for the whole write, even if the session is destroyed
// meanwhile.
QCoro::Task<> storeRefreshToken(std::shared_ptr<SecretStore> secrets, QString refreshToken)
{
    try {
        co_await secrets->write(secretKey(), refreshToken);
    } catch (...) {
        qCWarning(lcSession) << "Secure store unavailable; the cloud session ends with its current token";
    }
}

QCoro::Task<> forgetRefreshToken(std::shared_ptr<SecretStore> secrets)
{
    try {
        co_await secrets->remove(secretKey());
    } catch (...) {
        qCWarning(lcSession) << "Secure store unavailable; the cloud session's refresh token could not be removed";
    }
}

} // namespace

IdentitySession::IdentitySession(std::shared_ptr<FirebaseRestAuth> auth, std::shared_ptr<SecretStore> secrets,
                                 Clock clock, QObject *parent)
    : QObject(parent)
    , m_auth(std::move(auth))
    , m_secrets(std::move(secrets))
    , m_clock(std::move(clock))
{
}

QCoro::Task<> IdentitySession::start(IdentityCredentials credentials)
{
    // Checked before any member changes, so a refused token leaves the current session as it was.
    if (credentials.idToken.isEmpty() || !isHeaderSafeToken(credentials.idToken))
        throw AppException(QStringLiteral("The identity service sent a malformed token."));
    // Bumping the generation makes a renewal still in flight discard its result.
    ++m_generation;
    m_state = State::SignedIn;
    m_idToken = credentials.idToken;
    // For example, a start at 12:00:00 with 3600 s expires at 13:00:00, and isFresh stops handing
    // the token out at 12:55:00.
    m_expiresAt = now().addSecs(credentials.expiresIn.count());
    if (credentials.refreshToken.isEmpty())
        co_await forgetRefreshToken(m_secrets);
    else
        co_await storeRefreshToken(m_secrets, credentials.refreshToken);
}

QCoro::Task<QString> IdentitySession::idToken()
{
    const QPointer<IdentitySession> self(this);
    // Requests that need a token while one is being renewed wait for it.
    while (m_renewing) {
        co_await qCoro(this, &IdentitySession::renewalEnded);
        if (!self)
            co_return QString();
    }
    // The Unknown state falls through to renew, which looks for a refresh token left by an earlier
    // run.
    if (m_state == State::SignedOut)
        co_return QString();
    if (m_state == State::SignedIn && isFresh()) {
        // A copy: QCoro moves from a non-const lvalue given to co_return.
        const QString token = m_idToken;
        co_return token;
    }
    co_return co_await renew();
}

QCoro::Task<QString> IdentitySession::renew()
{
    const QPointer<IdentitySession> self(this);
    const quint64 generation = m_generation;
    const std::shared_ptr<SecretStore> secrets = m_secrets;
    const std::shared_ptr<FirebaseRestAuth> auth = m_auth;
    // Set before the first suspension, so any idToken call arriving meanwhile waits instead of
    // starting a renewal of its own.
    m_renewing = true;

    std::optional<QString> stored;
    try {
        stored = co_await secrets->read(secretKey());
    } catch (...) {
        qCWarning(lcSession) << "Secure store unreadable; continuing without a cloud session";
    }
    std::optional<IdentityCredentials> fresh;
    bool refused = false;
    std::exception_ptr failure;
    // With no stored token, or an unreadable store, fresh stays empty and refused stays false, so
    // below the session quietly becomes signed out.
    if (stored && !stored->isEmpty() && self && generation == m_generation) {
        try {
            fresh = co_await auth->refresh(*stored);
        } catch (const FirebaseRestAuthException &) {
            refused = true;
        } catch (...) {
            failure = std::current_exception();
        }
        if (fresh && (fresh->idToken.isEmpty() || !isHeaderSafeToken(fresh->idToken))) {
            fresh.reset();
            refused = true;
        }
    }

    // A start or sign-out meanwhile decided the session, and what it stored
    // must stay; so the store is touched only while the session is current.
    if (self && generation == m_generation) {
        if (refused)
            co_await forgetRefreshToken(secrets);
        else if (fresh && !fresh->refreshToken.isEmpty() && fresh->refreshToken != *stored)
            co_await storeRefreshToken(secrets, fresh->refreshToken);
    }
    if (!self)
        co_return QString();
    if (generation == m_generation && !failure) {
        if (fresh) {
            m_state = State::SignedIn;
            m_idToken = fresh->idToken;
            m_expiresAt = now().addSecs(fresh->expiresIn.count());
        } else {
            if (refused)
                qCWarning(lcSession) << "The identity service did not renew the cloud session; it has ended";
            m_state = State::SignedOut;
            m_idToken.clear();
        }
    }
    // Cleared and signalled on every path past the destroyed check, before any rethrow, so waiting
    // idToken calls resume.
    m_renewing = false;
    emit renewalEnded();
    if (failure)
        std::rethrow_exception(failure);
    co_return m_state == State::SignedIn ? m_idToken : QString();
}

QCoro::Task<> IdentitySession::signOut()
{
    // The generation is bumped first so a running renewal cannot undo this sign-out.
    ++m_generation;
    m_state = State::SignedOut;
    m_idToken.clear();
    m_expiresAt = QDateTime();
    co_await forgetRefreshToken(m_secrets);
}

void IdentitySession::followServerSession(TokenStore &tokens)
{
    // With this object as the context, the connection is dropped when the session is destroyed.
    connect(&tokens, &TokenStore::cleared, this, [this] {
        // Not awaited: signOut reports no failure.
        QCoro::Task<> ending = signOut();
    });
}

QDateTime IdentitySession::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

bool IdentitySession::isFresh() const
{
    // The 5-minute margin makes a token stale 300 s before m_expiresAt, so a 3600 s token is
    // served for 55 minutes.
    const qint64 margin = std::chrono::seconds(refreshMargin).count();
    return !m_idToken.isEmpty() && now() < m_expiresAt.addSecs(-margin);
}
