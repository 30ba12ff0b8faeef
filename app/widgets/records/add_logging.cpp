/*
 * Defines the lcAdd logging category, named "vandro.add".
 */
#include "widgets/records/add_logging.h"

#include "utils/logging.h"

VANDRO_LOGGING_CATEGORY(lcAdd, "vandro.add")
