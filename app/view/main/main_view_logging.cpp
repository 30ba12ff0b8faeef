/*
 * Defines the lcMainView category as vandro.mainview.
 */
#include "view/main/main_view_logging.h"

#include "utils/logging.h"

VANDRO_LOGGING_CATEGORY(lcMainView, "vandro.mainview")
