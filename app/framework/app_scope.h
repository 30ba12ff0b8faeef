#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

// The shared objects of the app root. Each type gets a factory; its object
// is made on the first lookup, not before, and the scope destroys the
// objects it made in reverse order of creation. The newest scope is the
// current one, so screens reach it from anywhere and tests can put one with
// fakes in place.
class AppScope {
public:
    AppScope();
    ~AppScope();
    AppScope(const AppScope &) = delete;
    AppScope &operator=(const AppScope &) = delete;

    // The scope screens look objects up in; nothing when none exists.
    static AppScope *current();

    // Registers the factory for T. Registering T again replaces the factory;
    // that is refused (std::logic_error) once T's object exists.
    template<class T>
    void provide(std::function<std::unique_ptr<T>()> factory)
    {
        registerFactory(typeid(T), [factory = std::move(factory)]() -> std::shared_ptr<void> {
            return std::shared_ptr<T>(factory());
        });
    }

    // Registers an object the scope hands out but never destroys.
    template<class T>
    void provideUnowned(std::function<T *()> factory)
    {
        registerFactory(typeid(T), [factory = std::move(factory)]() -> std::shared_ptr<void> {
            return std::shared_ptr<T>(factory(), [](T *) {});
        });
    }

    // T's object, made now when this is the first lookup. Throws
    // std::logic_error when T has no factory or the factory gives nothing.
    template<class T>
    T &get()
    {
        return *static_cast<T *>(lookup(typeid(T)));
    }

    template<class T>
    bool isCreated() const
    {
        return created(typeid(T));
    }

private:
    using Factory = std::function<std::shared_ptr<void>()>;
    struct Entry {
        Factory factory;
        std::shared_ptr<void> object;
        bool creating = false;
    };

    void registerFactory(std::type_index type, Factory factory);
    void *lookup(std::type_index type);
    bool created(std::type_index type) const;

    std::unordered_map<std::type_index, Entry> m_entries;
    std::vector<std::type_index> m_creationOrder;
    AppScope *m_previous = nullptr;
};
