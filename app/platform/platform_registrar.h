#pragma once

#include <QString>

#include <memory>
#include <type_traits>
#include <typeindex>

class PlatformRegistry;

// One plug-in's view of the registry: its channel name, and the place where
// it hands App the facilities it serves.
class PlatformRegistrar {
public:
    PlatformRegistrar(PlatformRegistry &registry, const QString &name);
    PlatformRegistrar(const PlatformRegistrar &) = delete;
    PlatformRegistrar &operator=(const PlatformRegistrar &) = delete;

    const QString &name() const { return m_name; }

    // Makes `facility` the one App resolves as T. T must be named
    // (provide<FileOpener>(...)): deducing it from the argument would file
    // the facility under its implementation class, where App never looks.
    template <typename T>
    void provide(std::type_identity_t<std::shared_ptr<T>> facility)
    {
        provideErased(std::type_index(typeid(T)), std::move(facility));
    }

private:
    void provideErased(std::type_index type, std::shared_ptr<void> facility);

    PlatformRegistry &m_registry;
    QString m_name;
};
