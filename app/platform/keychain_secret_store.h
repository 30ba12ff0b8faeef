#pragma once

#include "platform/secret_store.h"

#include <chrono>

namespace QKeychain {
class Job;
}

// SecretStore over the desktop's Secret Service. Never falls back to an
// unencrypted file. A call that has not finished after `timeout` counts as
// "store unavailable": with a session bus but no keyring a call otherwise
// stalls for 25 s, and a locked keyring may wait for a password prompt
// forever.
class KeychainSecretStore : public SecretStore {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{3000};

    explicit KeychainSecretStore(QString service = QStringLiteral("Vandro"),
                                 std::chrono::milliseconds timeout = defaultTimeout);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
    std::chrono::milliseconds m_timeout;
};
