#pragma once

#include "support/sync_faults.h"
#include "support/wait_bounds.h"

#include <QFile>
#include <QString>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include <sys/stat.h>

// While it lives, the disk is as slow as a USB stick or a network share
// to every thread but the one that made it (the window's): a sync there
// ends only once the window's event loop has run `turns` more times. A
// window that waits on such a sync therefore holds it until the bound of
// the wait, which is counted (and the disk is fast from then on). A sync on the window's own thread is counted
// too, and not held. The files the syncs brought to the disk are
// remembered.
class SlowDiskSyncs {
public:
    explicit SlowDiskSyncs(int turns)
        : m_turns(turns)
        , m_window(std::this_thread::get_id())
    {
        m_loop.setInterval(1);
        QObject::connect(&m_loop, &QTimer::timeout, &m_loop, [] {
            const std::lock_guard lock(mutex);
            if (active)
                ++active->m_loopTurns;
            changed.notify_all();
        });
        m_loop.start();
        const std::lock_guard lock(mutex);
        active = this;
    }
    ~SlowDiskSyncs()
    {
        const std::lock_guard lock(mutex);
        active = nullptr;
        changed.notify_all();
    }
    SlowDiskSyncs(const SlowDiskSyncs &) = delete;
    SlowDiskSyncs &operator=(const SlowDiskSyncs &) = delete;

    // The file that holds the name `path` now had its bytes synced.
    bool holdsSyncedFile(const QString &path) const
    {
        struct stat now {};
        const std::lock_guard lock(mutex);
        return ::lstat(QFile::encodeName(path).constData(), &now) == 0 && m_synced.count({now.st_dev, now.st_ino}) == 1;
    }

    // Blocks this thread until a sync is under way; false when none began
    // within the bound.
    bool waitForASync() const
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(workTimeoutMs), [this] { return m_underWay > 0; });
    }

    // Syncs that the window's loop never let end: it stood still while they ran.
    int heldToTheBound() const
    {
        const std::lock_guard lock(mutex);
        return m_heldToTheBound;
    }
    // Syncs the window's thread ran itself.
    int onTheWindowsThread() const
    {
        const std::lock_guard lock(mutex);
        return m_onTheWindowsThread;
    }

    // What the program's fsync and fdatasync do (disk_syncs.cpp): the C
    // library's, or a fault of a SyncFaults, then the slow disk.
    static int fsync(int fd) { return slowly(fd, SyncFaults::fsync); }
    static int fdatasync(int fd) { return slowly(fd, SyncFaults::fdatasync); }

private:
    static int slowly(int fd, int (*sync)(int))
    {
        {
            const std::lock_guard lock(mutex);
            if (active)
                ++active->m_underWay;
            changed.notify_all();
        }
        const int result = sync(fd);
        std::unique_lock lock(mutex);
        if (!active)
            return result;
        if (std::this_thread::get_id() == active->m_window) {
            ++active->m_onTheWindowsThread;
        } else if (active->m_heldToTheBound == 0) {
            // Once the window stood still for the whole bound, the disk is
            // fast again: the test has its answer.
            const int end = active->m_loopTurns + active->m_turns;
            const auto loopTurned = [end] { return !active || active->m_loopTurns >= end; };
            if (!changed.wait_for(lock, std::chrono::milliseconds(workTimeoutMs), loopTurned))
                ++active->m_heldToTheBound;
            if (!active)
                return result;
        }
        --active->m_underWay;
        struct stat file {};
        if (result == 0 && ::fstat(fd, &file) == 0)
            active->m_synced.insert({file.st_dev, file.st_ino});
        return result;
    }

    static inline std::mutex mutex;
    static inline std::condition_variable changed;
    static inline SlowDiskSyncs *active = nullptr;
    const int m_turns;
    const std::thread::id m_window;
    QTimer m_loop;
    int m_loopTurns = 0;
    int m_underWay = 0;
    int m_heldToTheBound = 0;
    int m_onTheWindowsThread = 0;
    std::set<std::pair<dev_t, ino_t>> m_synced;
};
