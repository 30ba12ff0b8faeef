#pragma once

#include <QString>

// A new time-based UUID (version 1) in its usual 36-character lower-case
// form.
QString newTimeUuid();
