#pragma once

#include "framework/app_scope.h"
#include "utils/app_exception.h"

// A shared object of the app root's scope, made on its first lookup. Fails
// with an AppException when there is no scope and with std::logic_error
// when the scope holds no such object; a screen that can do without the
// object catches the failure and leaves out what needs it.
template<class T>
T &scopedService()
{
    AppScope *scope = AppScope::current();
    if (!scope)
        throw AppException(QStringLiteral("The application's services are not available."));
    return scope->get<T>();
}
