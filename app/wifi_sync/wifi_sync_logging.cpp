/*
 * Defines the lcWifiSync logging category under the name vandro.wifisync.
 */
#include "wifi_sync/wifi_sync_logging.h"

#include "utils/logging.h"

VANDRO_LOGGING_CATEGORY(lcWifiSync, "vandro.wifisync")
