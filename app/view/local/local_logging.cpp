/*
 * Defines the lcLocal logging category under the name "vandro.local".
 */
#include "view/local/local_logging.h"

#include "utils/logging.h"

VANDRO_LOGGING_CATEGORY(lcLocal, "vandro.local")
