#include "platform/keychain_secret_store.h"

#include "platform/secret_store_unavailable.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

namespace {

// Starts `job` and waits for it at most `timeout`. The job deletes itself
// once it has finished, also after a time-out, so a late answer never
// reaches a freed job. Throws SecretStoreUnavailable on a time-out or any
// error but "entry not found"; returns true when the entry exists.
QCoro::Task<bool> finished(QKeychain::Job *job, std::chrono::milliseconds timeout)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->start(); // emits finished() later, from the event loop
    const auto done = co_await qCoro(job, &QKeychain::Job::finished, timeout);
    if (!done)
        throw SecretStoreUnavailable();
    switch (job->error()) {
    case QKeychain::NoError:
        co_return true;
    case QKeychain::EntryNotFound:
        co_return false;
    default:
        throw SecretStoreUnavailable();
    }
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service, std::chrono::milliseconds timeout)
    : m_service(std::move(service))
    , m_timeout(timeout)
{
}

QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    const bool found = co_await finished(job, m_timeout);
    // Still alive: it is deleted only after this continuation has run.
    if (!found)
        co_return std::nullopt;
    co_return job->textData();
}

QCoro::Task<> KeychainSecretStore::write(QString key, QString value)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(value);
    co_await finished(job, m_timeout);
}

QCoro::Task<> KeychainSecretStore::remove(QString key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    co_await finished(job, m_timeout);
}
