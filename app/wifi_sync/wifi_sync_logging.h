#pragma once

#include <QLoggingCategory>

// The developer log of the Wi-Fi sync with a phone.
Q_DECLARE_LOGGING_CATEGORY(lcWifiSync)
