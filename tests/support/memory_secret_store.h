#pragma once

#include "platform/secret_store.h"

#include <QHash>
#include <QObject>

// An in-memory SecretStore for tests. Like the real store it answers from
// the event loop, never inside the call. It can be made unavailable (every
// call throws SecretStoreUnavailable) or hold its calls until release().
class MemorySecretStore : public QObject, public SecretStore {
    Q_OBJECT
public:
    using QObject::QObject;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // The stored value, without going through a call.
    std::optional<QString> value(const QString &key) const;
    void put(const QString &key, const QString &value);

    void setUnavailable(bool unavailable) { m_unavailable = unavailable; }
    // Calls made while holding wait until release().
    void hold() { m_holding = true; }
    void release();
    int heldCount() const { return m_held; }
    int callCount() const { return m_calls; }

signals:
    void released();

private:
    // Waits for the next event-loop turn (and for release() while holding);
    // throws when unavailable.
    QCoro::Task<> answer();

    QHash<QString, QString> m_values;
    bool m_unavailable = false;
    bool m_holding = false;
    int m_held = 0;
    int m_calls = 0;
};
