#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects every Qt log message while it exists, whatever its category or level.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const;

private:
    QtMessageHandler m_previous;
};
