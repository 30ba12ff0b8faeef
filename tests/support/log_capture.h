#pragma once

#include <QString>
#include <QStringList>
#include <QtMessageHandler>

// Collects every message of the Qt log (console and developer log, every
// category at debug level) while it exists.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // "<category>: <message>", in order.
    QStringList lines() const;
    // The lines that contain `text`.
    QStringList linesContaining(const QString &text) const;

private:
    QtMessageHandler m_previous;
};
