/*
 * Holds one registrar per channel name, in registration order, and a map from each interface type
 * to its facility and the name of the plug-in that provided it. Registrars forward to addFacility.
 * facility<T> reads back through facilityErased and casts the void pointer to T, which matches
 * because provide<T> stored it under T's own type.
 */
#include "platform/platform_registry.h"

#include <stdexcept>

PlatformRegistry::~PlatformRegistry() = default;

PlatformRegistrar &PlatformRegistry::registrarFor(const QString &registrationName)
{
    for (const auto &registrar : m_registrars) {
        if (registrar->name() == registrationName)
            throw std::logic_error("Platform plug-in registered twice: "
                                   + registrationName.toStdString());
    }
    // Registrars are held on the heap so that the returned reference stays valid when the vector
    // grows.
    m_registrars.push_back(std::make_unique<PlatformRegistrar>(*this, registrationName));
    return *m_registrars.back();
}

QStringList PlatformRegistry::registeredNames() const
{
    QStringList names;
    names.reserve(qsizetype(m_registrars.size()));
    for (const auto &registrar : m_registrars)
        names.append(registrar->name());
    return names;
}

void PlatformRegistry::addFacility(const QString &provider, std::type_index type,
                                   std::shared_ptr<void> object)
{
    if (!object)
        throw std::logic_error("Platform plug-in " + provider.toStdString()
                               + " provided an empty facility");
    // try_emplace never overwrites: a second provider of one type, such as two plug-ins giving a
    // SecretStore, throws and names both.
    const auto [existing, added] = m_facilities.try_emplace(type, Facility{provider, std::move(object)});
    if (!added)
        throw std::logic_error("Platform plug-in " + provider.toStdString()
                               + " provided a facility that "
                               + existing->second.provider.toStdString() + " already provides");
}

std::shared_ptr<void> PlatformRegistry::facilityErased(std::type_index type) const
{
    const auto found = m_facilities.find(type);
    return found == m_facilities.end() ? nullptr : found->second.object;
}
