/*
 * Helpers of CopyJobsFixture: they make and read files in the fixture's temporary folder and look
 * up the manager's jobs by source path. settle and waitForGate spin the event loop with
 * QTest::qWaitFor for up to 10 seconds, so updates from the copy threads reach the manager while a
 * test waits.
 */
#include "copyjobs/copy_jobs_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

QString CopyJobsFixture::path(const QString &relative) const
{
    return dir.filePath(relative);
}

QString CopyJobsFixture::write(const QString &relative, const QByteArray &bytes)
{
    const QString file = path(relative);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << file.toStdString();
    // out is not closed here; its destructor flushes when the function returns, before the path is
    // used.
    EXPECT_EQ(out.write(bytes), bytes.size());
    return file;
}

QString CopyJobsFixture::makeFolder(const QString &relative)
{
    const QString folder = path(relative);
    EXPECT_TRUE(QDir().mkpath(folder));
    return folder;
}

QByteArray CopyJobsFixture::read(const QString &path)
{
    QFile in(path);
    // A marker instead of empty bytes, so a missing file never compares equal to empty content.
    if (!in.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return in.readAll();
}

QByteArray CopyJobsFixture::randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

std::optional<BackgroundTask> CopyJobsFixture::taskFor(const QString &sourcePath) const
{
    // Returns the first match in tasks() order, which puts newer jobs first.
    for (const BackgroundTask &task : manager.tasks()) {
        if (task.sourcePath == sourcePath)
            return task;
    }
    return std::nullopt;
}

TaskStatus CopyJobsFixture::statusOf(const QString &sourcePath) const
{
    const auto task = taskFor(sourcePath);
    EXPECT_TRUE(task.has_value()) << sourcePath.toStdString();
    // Falls back to pending after recording a failure, so the caller's own comparison also fails
    // instead of reading an empty optional.
    return task ? task->status : TaskStatus::pending;
}

bool CopyJobsFixture::settle()
{
    return QTest::qWaitFor([this] { return !manager.hasActiveTasks(); }, 10000);
}

bool CopyJobsFixture::waitForGate(int count)
{
    return QTest::qWaitFor([this, count] { return gate.waiting().size() == count; }, 10000);
}
