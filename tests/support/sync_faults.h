#pragma once

#include <atomic>
#include <cerrno>
#include <functional>
#include <mutex>

#include <dlfcn.h>
#include <sys/stat.h>

// While it lives, the syncs of a test program fail as on a disk that cannot
// write back (a stick pulled, no space at writeback): fsync and fdatasync of
// the kinds of file it is made for answer EIO and sync nothing. `meanwhile`,
// when given, runs at each such sync first, standing for what another
// program does at that moment. A program hands its syncs over by defining,
// in one of its sources:
//   extern "C" int fsync(int fd) { return SyncFaults::fsync(fd); }
//   extern "C" int fdatasync(int fd) { return SyncFaults::fdatasync(fd); }
class SyncFaults {
public:
    enum Kinds { files = 1, folders = 2, filesAndFolders = files | folders };

    explicit SyncFaults(Kinds failing, std::function<void()> meanwhile = {})
        : m_failing(failing)
        , m_meanwhile(std::move(meanwhile))
    {
        const std::lock_guard lock(mutex);
        active = this;
    }
    ~SyncFaults()
    {
        const std::lock_guard lock(mutex);
        active = nullptr;
    }
    SyncFaults(const SyncFaults &) = delete;
    SyncFaults &operator=(const SyncFaults &) = delete;

    // How many syncs failed so far.
    int failed() const { return m_failed; }

    static int fsync(int fd)
    {
        static const auto next = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
        return sync(fd, next);
    }
    static int fdatasync(int fd)
    {
        static const auto next = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fdatasync"));
        return sync(fd, next);
    }

private:
    static int sync(int fd, int (*next)(int))
    {
        struct stat file {};
        const int kind = ::fstat(fd, &file) == 0 && S_ISDIR(file.st_mode) ? folders : files;
        std::function<void()> meanwhile;
        {
            const std::lock_guard lock(mutex);
            SyncFaults *const faults = active;
            if (!faults || !(faults->m_failing & kind))
                return next(fd);
            ++faults->m_failed;
            meanwhile = faults->m_meanwhile;
        }
        if (meanwhile)
            meanwhile();
        errno = EIO;
        return -1;
    }

    static inline std::mutex mutex;
    static inline SyncFaults *active = nullptr;

    const Kinds m_failing;
    const std::function<void()> m_meanwhile;
    std::atomic<int> m_failed{0};
};
