/*
 * Defines the "vandro.firebase" category behind the lcFirebase declaration.
 */
#include "platform/firebase/firebase_logging.h"

#include "utils/logging.h"

VANDRO_LOGGING_CATEGORY(lcFirebase, "vandro.firebase")
