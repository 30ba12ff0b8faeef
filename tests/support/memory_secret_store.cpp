/*
 * Serves read, write and remove from an in-memory hash, each only after awaiting answer().
 * answer() counts the call and waits either a zero-length sleep or, while holding, the released
 * signal. It throws SecretStoreUnavailable when the store is unavailable or was destroyed
 * meanwhile. value and put reach the hash directly, without counting or waiting.
 */
#include "support/memory_secret_store.h"

#include "platform/secret_store_unavailable.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QPointer>

QCoro::Task<> MemorySecretStore::answer()
{
    ++m_calls;
    // The QPointer notices that the store was destroyed during the wait. In that case m_held is
    // left alone and the call throws.
    const QPointer<MemorySecretStore> self(this);
    if (m_holding) {
        ++m_held;
        co_await qCoro(this, &MemorySecretStore::released);
        if (self)
            --m_held;
    } else {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
    if (!self || m_unavailable)
        throw SecretStoreUnavailable();
}

QCoro::Task<std::optional<QString>> MemorySecretStore::read(QString key)
{
    co_await answer();
    co_return value(key);
}

QCoro::Task<> MemorySecretStore::write(QString key, QString value)
{
    co_await answer();
    m_values.insert(key, value);
}

QCoro::Task<> MemorySecretStore::remove(QString key)
{
    co_await answer();
    m_values.remove(key);
}

std::optional<QString> MemorySecretStore::value(const QString &key) const
{
    const auto found = m_values.constFind(key);
    return found == m_values.cend() ? std::nullopt : std::optional<QString>(*found);
}

void MemorySecretStore::put(const QString &key, const QString &value)
{
    m_values.insert(key, value);
}

void MemorySecretStore::release()
{
    // Holding is cleared before the signal is emitted, so a call started by a released listener
    // does not wait again.
    m_holding = false;
    emit released();
}
