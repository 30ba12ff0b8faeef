#pragma once

#include <QString>

// True when `token` can travel in an HTTP header as it is: visible ASCII
// only. A CR or LF would let a server that issues tokens inject headers.
bool isHeaderSafeToken(const QString &token);
