#include "view/init_screen/account_logging.h"

#include "utils/logging.h"

VANDRO_LOGGING_CATEGORY(lcAccount, "vandro.account")
