/*
 * Defines the settings page's developer log category under the name "vandro.settings", through the
 * app's logging macro.
 */
#include "view/settings/settings_logging.h"

#include "utils/logging.h"

VANDRO_LOGGING_CATEGORY(lcSettings, "vandro.settings")
