#pragma once

#include "support/sync_faults.h"

#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include <sys/stat.h>

// While it lives, every fsync and fdatasync of the process takes `delay`
// longer, as on a USB stick or a network share, and the files they brought
// to the disk are remembered.
class SlowDiskSyncs {
public:
    explicit SlowDiskSyncs(std::chrono::milliseconds delay)
        : m_delay(delay)
    {
        const std::lock_guard lock(mutex);
        active = this;
    }
    ~SlowDiskSyncs()
    {
        const std::lock_guard lock(mutex);
        active = nullptr;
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
    // within `bound`.
    bool waitForASync(std::chrono::milliseconds bound) const
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, bound, [this] { return m_underWay > 0; });
    }

    // What the program's fsync and fdatasync do (disk_syncs.cpp): the C
    // library's, or a fault of a SyncFaults, then the delay.
    static int fsync(int fd)
    {
        begin();
        const int result = SyncFaults::fsync(fd);
        end(fd, result);
        return result;
    }
    static int fdatasync(int fd)
    {
        begin();
        const int result = SyncFaults::fdatasync(fd);
        end(fd, result);
        return result;
    }

private:
    static void begin()
    {
        const std::lock_guard lock(mutex);
        if (active)
            ++active->m_underWay;
        changed.notify_all();
    }
    static void end(int fd, int result)
    {
        std::chrono::milliseconds delay{0};
        {
            const std::lock_guard lock(mutex);
            if (!active)
                return;
            delay = active->m_delay;
        }
        std::this_thread::sleep_for(delay);
        struct stat file {};
        const std::lock_guard lock(mutex);
        if (!active)
            return;
        --active->m_underWay;
        if (result == 0 && ::fstat(fd, &file) == 0)
            active->m_synced.insert({file.st_dev, file.st_ino});
    }

    static inline std::mutex mutex;
    static inline std::condition_variable changed;
    static inline SlowDiskSyncs *active = nullptr;
    const std::chrono::milliseconds m_delay;
    int m_underWay = 0;
    std::set<std::pair<dev_t, ino_t>> m_synced;
};

