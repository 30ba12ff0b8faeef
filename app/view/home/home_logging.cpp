/*
 * Defines the lcHome logging category that the header declares.
 */
#include "view/home/home_logging.h"

#include "utils/logging.h"

VANDRO_LOGGING_CATEGORY(lcHome, "vandro.home")
