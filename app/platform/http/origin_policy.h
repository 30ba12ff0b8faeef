#pragma once

#include <QUrl>

// Configured origins must use https; plain http is accepted only for
// loopback hosts (the local stack). Throws AppException otherwise.
void requireSecureOrigin(const QUrl &url);
