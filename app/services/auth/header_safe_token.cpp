/*
 * Accepts only UTF-16 units 0x21 to 0x7e, so a space or any non-ASCII unit fails.
 */
#include "services/auth/header_safe_token.h"

bool isHeaderSafeToken(const QString &token)
{
    for (const QChar c : token) {
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}
