#pragma once

#include "framework/app_scope.h"

#include <stdexcept>

// A shared object of the app root's scope, or nothing when there is no
// scope or it holds no such object (the local pages then leave out what
// needs it).
template <class T>
T *localService()
{
    AppScope *scope = AppScope::current();
    if (!scope)
        return nullptr;
    try {
        return &scope->get<T>();
    } catch (const std::logic_error &) {
        return nullptr;
    }
}
