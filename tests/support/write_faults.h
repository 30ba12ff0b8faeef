#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <atomic>
#include <cerrno>
#include <climits>
#include <mutex>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

// While it lives, the test program's writes into files below `folder` fail
// with `error` and write nothing, as a disk that fills (ENOSPC) or breaks
// (EIO) while a file is written there; writes elsewhere (the console, other
// folders) go on. A program hands its writes over by defining, in one of
// its sources:
//   extern "C" ssize_t write(int fd, const void *data, size_t size)
//   { return WriteFaults::write(fd, data, size); }
class WriteFaults {
public:
    WriteFaults(int error, const QString &folder)
        : m_error(error)
        , m_folder(QFile::encodeName(QFileInfo(folder).canonicalFilePath() + QLatin1Char('/')).toStdString())
    {
        const std::lock_guard lock(mutex);
        active = this;
    }
    ~WriteFaults()
    {
        const std::lock_guard lock(mutex);
        active = nullptr;
    }
    WriteFaults(const WriteFaults &) = delete;
    WriteFaults &operator=(const WriteFaults &) = delete;

    // How many writes failed so far.
    int failed() const { return m_failed; }

    static ssize_t write(int fd, const void *data, size_t size)
    {
        using Next = ssize_t (*)(int, const void *, size_t);
        static const auto next = reinterpret_cast<Next>(::dlsym(RTLD_NEXT, "write"));
        {
            const std::lock_guard lock(mutex);
            if (WriteFaults *const faults = active; faults && faults->isBelow(fd)) {
                ++faults->m_failed;
                errno = faults->m_error;
                return -1;
            }
        }
        return next(fd, data, size);
    }

private:
    // Where `fd` leads, as the system names its file.
    bool isBelow(int fd) const
    {
        char target[PATH_MAX];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
        return length > 0 && std::string(target, size_t(length)).starts_with(m_folder);
    }

    static inline std::mutex mutex;
    static inline WriteFaults *active = nullptr;

    const int m_error;
    const std::string m_folder;
    std::atomic<int> m_failed{0};
};
