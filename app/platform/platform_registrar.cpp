/*
 * Hands a plug-in's facilities to the registry, tagged with this registrar's channel name so that
 * a clash can name its provider.
 */
#include "platform/platform_registrar.h"

#include "platform/platform_registry.h"

PlatformRegistrar::PlatformRegistrar(PlatformRegistry &registry, const QString &name)
    : m_registry(registry)
    , m_name(name)
{
}

void PlatformRegistrar::provideErased(std::type_index type, std::shared_ptr<void> facility)
{
    m_registry.addFacility(m_name, type, std::move(facility));
}
