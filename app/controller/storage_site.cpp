/*
 * Gives the site's device root, throwing when none was recorded.
 */
#include "controller/storage_site.h"

#include "utils/app_exception.h"

QString StorageSite::requireDeviceRoot() const
{
    if (!deviceRoot)
        throw AppException(QStringLiteral("Device root not initialized"));
    return *deviceRoot;
}
