#pragma once

#include "controller/tasks/task_file_copy.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <mutex>

// The copy hook of the tests: holds the copies of chosen files at a chosen
// read (the first one unless told otherwise) until they are released, and
// fails reads where it is told to. It is called on the copying threads.
class CopyGate {
public:
    void hold(const QString &file, qint64 atOffset = 0);
    void release(const QString &file);
    // Releases every held copy and holds nothing from now on.
    void openAll();
    // Reads of `file` at `offset` or later fail with `text`.
    void failFrom(const QString &file, qint64 offset, const QString &text);

    // The files whose copies wait at the gate now.
    QStringList waiting() const;
    int mostWaitingAtOnce() const;
    // True when a read passed the gate on the thread of the application.
    bool passedOnUiThread() const;

    TaskFileCopy::ChunkHook hook();

private:
    QString pass(const QString &file, qint64 offset);

    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    QHash<QString, qint64> m_held;
    QStringList m_waiting;
    int m_mostWaiting = 0;
    bool m_passedOnUiThread = false;
    bool m_open = false;
    QHash<QString, std::pair<qint64, QString>> m_failures;
};
