#include "services/auth/session_logging.h"

#include "utils/logging.h"

VANDRO_LOGGING_CATEGORY(lcSession, "vandro.session")
