/*
 * Defines the lcDetails logging category under the name vandro.details.
 */
#include "view/details/details_logging.h"

#include "utils/logging.h"

VANDRO_LOGGING_CATEGORY(lcDetails, "vandro.details")
