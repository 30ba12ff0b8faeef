/*
 * Keeps a registry of shared objects keyed by type, each built on its first lookup from the
 * factory registered for it and cached from then on. Building a scope makes it the one current()
 * returns and remembers the scope before it, which it puts back when destroyed while still
 * current. The destructor releases the created objects newest first. An entry's creating flag
 * catches a factory that, directly or through other lookups, asks for its own type.
 */
#include "framework/app_scope.h"

#include <stdexcept>
#include <string>

namespace {
// Null until a scope is built.
AppScope *currentScope = nullptr;

std::string typeName(std::type_index type)
{
    return type.name();
}
} // namespace

AppScope::AppScope()
    : m_previous(currentScope)
{
    currentScope = this;
}

AppScope::~AppScope()
{
    // Later objects may use earlier ones, so they go first.
    while (!m_creationOrder.empty()) {
        const std::type_index type = m_creationOrder.back();
        m_creationOrder.pop_back();
        // at() cannot miss: a type enters the creation order only after its entry got an object.
        m_entries.at(type).object.reset();
    }
    if (currentScope == this)
        currentScope = m_previous;
}

AppScope *AppScope::current()
{
    return currentScope;
}

void AppScope::registerFactory(std::type_index type, Factory factory)
{
    Entry &entry = m_entries[type];
    // A factory can be replaced only while no object exists and none is being built, so an object
    // already handed out always came from the factory now stored.
    if (entry.object || entry.creating)
        throw std::logic_error("AppScope: " + typeName(type) + " already created");
    entry.factory = std::move(factory);
}

void *AppScope::lookup(std::type_index type)
{
    const auto it = m_entries.find(type);
    // A type registered with an empty factory counts as having none.
    if (it == m_entries.end() || !it->second.factory)
        throw std::logic_error("AppScope: no factory for " + typeName(type));
    if (it->second.object)
        return it->second.object.get();
    // A cycle lands here: A's factory gets B, B's factory gets A, and A's entry is still marked
    // creating.
    if (it->second.creating)
        throw std::logic_error("AppScope: " + typeName(type) + " needs itself");

    it->second.creating = true;
    std::shared_ptr<void> object;
    try {
        object = it->second.factory();
    } catch (...) {
        // The mark is cleared so a later lookup may try again. The entry is found afresh because
        // the factory may have registered types, and a rehash invalidates the iterator though not
        // references to entries.
        m_entries.at(type).creating = false;
        throw;
    }
    // The factory may have looked up other types; the map's entries stay put.
    Entry &entry = m_entries.at(type);
    entry.creating = false;
    if (!object)
        throw std::logic_error("AppScope: the factory for " + typeName(type) + " gave nothing");
    entry.object = std::move(object);
    // Pushed only after success, so the types a factory created for itself come before it and are
    // destroyed after it.
    m_creationOrder.push_back(type);
    return entry.object.get();
}

bool AppScope::created(std::type_index type) const
{
    const auto it = m_entries.find(type);
    return it != m_entries.end() && it->second.object;
}
