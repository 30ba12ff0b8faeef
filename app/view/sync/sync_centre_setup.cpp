/*
 * Finds the scope's SyncCentreSetup, or falls back to one built-in default.
 */
#include "view/sync/sync_centre_setup.h"

#include "framework/app_scope.h"

#include <stdexcept>

const SyncCentreSetup &SyncCentreSetup::current()
{
    static const SyncCentreSetup defaults;
    AppScope *scope = AppScope::current();
    if (!scope)
        return defaults;
    // A logic_error from the lookup also falls back to the defaults.
    try {
        return scope->get<SyncCentreSetup>();
    } catch (const std::logic_error &) {
        return defaults;
    }
}

QString SyncCentreSetup::lastSyncText() const
{
    return now().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}
