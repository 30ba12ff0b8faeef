#pragma once

#include "platform/platform_registrar.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

// The channels between the runner and App. The runner registers every
// platform plug-in under its name; App then resolves the facilities the
// plug-ins provide. Tests fill a registry of their own with fakes.
class PlatformRegistry {
public:
    PlatformRegistry() = default;
    PlatformRegistry(const PlatformRegistry &) = delete;
    PlatformRegistry &operator=(const PlatformRegistry &) = delete;
    ~PlatformRegistry();

    // The registrar of a new channel. A name registered before throws
    // std::logic_error: two plug-ins on one channel is a wiring fault.
    PlatformRegistrar &registrarFor(const QString &registrationName);

    // The channel names, in the order they were registered.
    QStringList registeredNames() const;

    // The facility provided as T, or nullptr when no plug-in provides one.
    template <typename T>
    std::shared_ptr<T> facility() const
    {
        return std::static_pointer_cast<T>(facilityErased(std::type_index(typeid(T))));
    }

private:
    friend class PlatformRegistrar;

    struct Facility {
        QString provider;
        std::shared_ptr<void> object;
    };

    void addFacility(const QString &provider, std::type_index type, std::shared_ptr<void> object);
    std::shared_ptr<void> facilityErased(std::type_index type) const;

    std::vector<std::unique_ptr<PlatformRegistrar>> m_registrars;
    std::unordered_map<std::type_index, Facility> m_facilities;
};
