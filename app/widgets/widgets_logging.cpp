/*
 * Defines the lcWidgets logging category under the name "vandro.widgets".
 */
#include "widgets/widgets_logging.h"

#include "utils/logging.h"

VANDRO_LOGGING_CATEGORY(lcWidgets, "vandro.widgets")
