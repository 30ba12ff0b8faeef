#pragma once

#include <QLoggingCategory>

// The developer log: one category per module, at debug level, silent in
// release builds. Console lines use qInfo() on the default category.
#ifdef VANDRO_DEVELOPER_LOG
#define VANDRO_LOGGING_CATEGORY(name, id) Q_LOGGING_CATEGORY(name, id, QtDebugMsg)
#else
#define VANDRO_LOGGING_CATEGORY(name, id) Q_LOGGING_CATEGORY(name, id, QtFatalMsg)
#endif
