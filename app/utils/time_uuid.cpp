/*
 * Makes a version 1 UUID with libuuid and returns its lower-case text.
 */
#include "utils/time_uuid.h"

#include <uuid/uuid.h>

QString newTimeUuid()
{
    uuid_t uuid;
    uuid_generate_time(uuid);
    char text[37];
    uuid_unparse_lower(uuid, text);
    return QString::fromLatin1(text);
}
