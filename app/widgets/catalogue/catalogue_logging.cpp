/*
 * Defines the logging category that the catalogue code writes its developer log to.
 */
#include "widgets/catalogue/catalogue_logging.h"

#include "utils/logging.h"

VANDRO_LOGGING_CATEGORY(lcCatalogue, "vandro.catalogue")
