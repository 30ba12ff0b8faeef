#pragma once

#include "support/copy_gate.h"
#include "support/qstring_printer.h"
#include "controller/tasks/background_task_manager.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

inline void PrintTo(TaskStatus status, std::ostream *os)
{
    *os << taskStatusText(status).toStdString();
}

inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << bytes.size() << " bytes \"" << bytes.left(40).toStdString() << (bytes.size() > 40 ? "...\"" : "\"");
}

// A temporary folder, a gate on every copy and a manager whose copies pass it.
class CopyJobsFixture : public ::testing::Test {
public:
    // Lets held copies go, so the manager can stop and wait for them.
    ~CopyJobsFixture() override { gate.openAll(); }

    // The absolute path of `relative` in the temporary folder.
    QString path(const QString &relative) const;
    // Writes `bytes` to `relative`, creating its folders; returns the path.
    QString write(const QString &relative, const QByteArray &bytes);
    QString makeFolder(const QString &relative);
    static QByteArray read(const QString &path);
    // `size` bytes that differ from copy to copy.
    static QByteArray randomBytes(qsizetype size);

    // The job copying `sourcePath`; nothing when there is none.
    std::optional<BackgroundTask> taskFor(const QString &sourcePath) const;
    TaskStatus statusOf(const QString &sourcePath) const;
    // Waits until no job is pending or running.
    bool settle();
    // Waits until `count` copies wait at the gate.
    bool waitForGate(int count);

    QTemporaryDir dir;
    CopyGate gate;
    BackgroundTaskManager manager{gate.hook()};
};
