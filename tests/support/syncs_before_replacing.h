#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <mutex>
#include <set>
#include <utility>

#include <dlfcn.h>
#include <sys/stat.h>

// While it lives, the files that any fsync of the process put on the disk
// before they held `destination`'s name. A program hands its syncs over by
// defining, in one of its sources:
//   extern "C" int fsync(int fd) { return SyncsBeforeReplacing::fsync(fd); }
class SyncsBeforeReplacing {
public:
    explicit SyncsBeforeReplacing(const QString &destination)
        : m_destination(QFile::encodeName(destination))
    {
        const std::lock_guard lock(mutex);
        active = this;
    }
    ~SyncsBeforeReplacing()
    {
        const std::lock_guard lock(mutex);
        active = nullptr;
    }
    SyncsBeforeReplacing(const SyncsBeforeReplacing &) = delete;
    SyncsBeforeReplacing &operator=(const SyncsBeforeReplacing &) = delete;

    // The file that holds the name now was synced before it took it.
    bool includesTheDestination() const
    {
        struct stat now {};
        const std::lock_guard lock(mutex);
        return ::stat(m_destination.constData(), &now) == 0 && m_synced.count({now.st_dev, now.st_ino}) == 1;
    }

    // The C library's fsync, watched.
    static int fsync(int fd)
    {
        static const auto next = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
        const int result = next(fd);
        if (result == 0)
            synced(fd);
        return result;
    }

private:
    static void synced(int fd)
    {
        struct stat file {};
        const std::lock_guard lock(mutex);
        if (!active || ::fstat(fd, &file) != 0)
            return;
        struct stat holder {};
        const bool holdsTheName = ::stat(active->m_destination.constData(), &holder) == 0
            && holder.st_dev == file.st_dev && holder.st_ino == file.st_ino;
        if (!holdsTheName)
            active->m_synced.insert({file.st_dev, file.st_ino});
    }

    static inline std::mutex mutex;
    static inline SyncsBeforeReplacing *active = nullptr;
    const QByteArray m_destination;
    std::set<std::pair<dev_t, ino_t>> m_synced;
};
