#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <functional>
#include <mutex>

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

// While it lives, the test program's renames that must not replace are
// refused as on a disk or a kernel without them: renameat2 with
// RENAME_NOREPLACE answers `refusal` and does nothing (EINVAL as NFS and
// older FUSE mounts do, ENOSYS as a kernel or a system-call filter without
// the call, EXDEV as a move to another disk), for every path or only one
// (refuseOnly). With Links::refused, link(2) answers EPERM as FAT does
// (linkat, which names unnamed files, still works). A program hands these
// calls over by including "support/rename_faults_hooks.h" in one of its
// sources.
class RenameFaults {
public:
    enum class Links { work, refused };

    explicit RenameFaults(int refusal, Links links = Links::work)
        : m_refusal(refusal)
        , m_links(links)
    {
        const std::lock_guard lock(mutex);
        active = this;
    }
    ~RenameFaults()
    {
        const std::lock_guard lock(mutex);
        active = nullptr;
    }
    RenameFaults(const RenameFaults &) = delete;
    RenameFaults &operator=(const RenameFaults &) = delete;

    // Runs `meanwhile` once, just before the first link or rename that gives
    // `path` a name (not the refused renameat2): another program at work at
    // that very moment.
    void beforePlacing(const QString &path, std::function<void()> meanwhile)
    {
        const std::lock_guard lock(mutex);
        m_before = {QFile::encodeName(QDir::cleanPath(path)), std::move(meanwhile)};
    }
    // Runs `meanwhile` once, just after the first link or rename that gave
    // `path` a name: another program at work before the call goes on (a
    // file that takes a second name, say, is still under its first one).
    void afterPlacing(const QString &path, std::function<void()> meanwhile)
    {
        const std::lock_guard lock(mutex);
        m_after = {QFile::encodeName(QDir::cleanPath(path)), std::move(meanwhile)};
    }
    // Refuses only the renames of `path` itself, as a move to another disk
    // refuses a folder's own move but not that of its copy made there; the
    // others go through, giving their names as links and renames do (for
    // beforePlacing and afterPlacing).
    void refuseOnly(const QString &path)
    {
        const std::lock_guard lock(mutex);
        m_refusedPath = QFile::encodeName(QDir::cleanPath(path));
    }
    // Runs `meanwhile` once, just after the first refusal: another program
    // at work before the refused call returns.
    void afterRefusing(std::function<void()> meanwhile)
    {
        const std::lock_guard lock(mutex);
        m_afterRefusing = std::move(meanwhile);
    }
    // How many renames were refused so far.
    int refused() const
    {
        const std::lock_guard lock(mutex);
        return m_refused;
    }

    static int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned flags)
    {
        using Next = int (*)(int, const char *, int, const char *, unsigned);
        static const auto next = reinterpret_cast<Next>(::dlsym(RTLD_NEXT, "renameat2"));
        int refusal = 0;
        std::function<void()> meanwhile;
        {
            const std::lock_guard lock(mutex);
            RenameFaults *const faults = active;
            if (faults && (flags & RENAME_NOREPLACE) && faults->refuses(from)) {
                ++faults->m_refused;
                refusal = faults->m_refusal;
                meanwhile = std::move(faults->m_afterRefusing);
                faults->m_afterRefusing = nullptr;
            }
        }
        if (refusal != 0) {
            if (meanwhile)
                meanwhile();
            errno = refusal;
            return -1;
        }
        runMeanwhile(to);
        return placed(to, next(fromFolder, from, toFolder, to, flags));
    }
    static int link(const char *from, const char *to)
    {
        static const auto next = reinterpret_cast<int (*)(const char *, const char *)>(::dlsym(RTLD_NEXT, "link"));
        if (linksRefused(to))
            return -1;
        return placed(to, next(from, to));
    }
    static int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags)
    {
        using Next = int (*)(int, const char *, int, const char *, int);
        static const auto next = reinterpret_cast<Next>(::dlsym(RTLD_NEXT, "linkat"));
        runMeanwhile(to);
        return placed(to, next(fromFolder, from, toFolder, to, flags));
    }
    static int rename(const char *from, const char *to)
    {
        static const auto next = reinterpret_cast<int (*)(const char *, const char *)>(::dlsym(RTLD_NEXT, "rename"));
        runMeanwhile(to);
        return placed(to, next(from, to));
    }

private:
    bool refuses(const char *from) const
    {
        return m_refusedPath.isEmpty() || QFile::encodeName(QDir::cleanPath(QFile::decodeName(from))) == m_refusedPath;
    }
    // Runs what was to happen before `to` is given, then tells whether links
    // are refused (errno set).
    static bool linksRefused(const char *to)
    {
        runMeanwhile(to);
        const std::lock_guard lock(mutex);
        RenameFaults *const faults = active;
        if (!faults || faults->m_links == Links::work)
            return false;
        errno = EPERM;
        return true;
    }
    static void runMeanwhile(const char *to) { runOnce(to, Moment::before); }
    // What a call that gives `to` a name answered, once what was to happen
    // after it has run (errno kept).
    static int placed(const char *to, int result)
    {
        if (result != 0)
            return result;
        const int error = errno;
        runOnce(to, Moment::after);
        errno = error;
        return result;
    }
    enum class Moment { before, after };
    static void runOnce(const char *to, Moment moment)
    {
        std::function<void()> meanwhile;
        {
            const std::lock_guard lock(mutex);
            RenameFaults *const faults = active;
            if (!faults)
                return;
            Watched &watched = moment == Moment::before ? faults->m_before : faults->m_after;
            if (!watched.meanwhile || QDir::cleanPath(QFile::decodeName(to)) != QFile::decodeName(watched.path))
                return;
            meanwhile = std::move(watched.meanwhile);
            watched.meanwhile = nullptr;
        }
        meanwhile();
    }

    static inline std::mutex mutex;
    static inline RenameFaults *active = nullptr;

    const int m_refusal;
    const Links m_links;
    // What runs once when a name is given to `path`.
    struct Watched {
        QByteArray path;
        std::function<void()> meanwhile;
    };
    Watched m_before;
    Watched m_after;
    QByteArray m_refusedPath; // empty: every no-replace rename is refused
    std::function<void()> m_afterRefusing;
    int m_refused = 0;
};
