#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

// The desktop's secure credential store, as the session sees it: text values
// under text keys. Every operation either completes or throws
// SecretStoreUnavailable; none of them waits without bound.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // The value stored under `key`; nothing when there is none.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    // Removing a key that holds nothing succeeds.
    virtual QCoro::Task<> remove(QString key) = 0;
};
