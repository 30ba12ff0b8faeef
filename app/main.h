#pragma once

#include "platform/app_config.h"

#include <QCoroTask>

class AppHost;

// App's entry: the start-up sequence, each step finished before the next,
// ending with the app root shown in `host`. It resolves the platform
// facilities from the host's registry.
QCoro::Task<> appMain(AppHost &host, AppConfig config = AppConfig::fromBuild());
