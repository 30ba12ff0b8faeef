/*
 * Defines the sync centre's logging category declared in the header.
 */
#include "view/sync/sync_logging.h"

#include "utils/logging.h"

VANDRO_LOGGING_CATEGORY(lcSyncCentre, "vandro.synccentre")
