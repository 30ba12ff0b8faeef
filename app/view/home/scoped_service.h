#pragma once

#include "framework/app_scope.h"
#include "utils/app_exception.h"

// A shared object of the app root's scope; a failure (AppException) when
// there is no scope.
template<class T>
T &scopedService()
{
    AppScope *scope = AppScope::current();
    if (!scope)
        throw AppException(QStringLiteral("The application's services are not available."));
    return scope->get<T>();
}
