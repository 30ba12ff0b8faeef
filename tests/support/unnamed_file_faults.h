#pragma once

#include <atomic>
#include <cstdarg>

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/types.h>

// While it lives, the test program's opens of an unnamed file (O_TMPFILE)
// answer `refusal` and make nothing, as on a disk without them: EOPNOTSUPP
// as NFS, FAT and many FUSE mounts answer, EISDIR as a kernel that does not
// know the flag. Every other open goes through. A program hands its opens
// over by including this header in one of its sources: the definitions at
// its end stand once in it.
class UnnamedFileFaults {
public:
    explicit UnnamedFileFaults(int refusal)
        : m_refusal(refusal)
    {
        active = this;
    }
    ~UnnamedFileFaults() { active = nullptr; }
    UnnamedFileFaults(const UnnamedFileFaults &) = delete;
    UnnamedFileFaults &operator=(const UnnamedFileFaults &) = delete;

    // How many opens were refused so far.
    int refused() const { return m_refused; }

    // -1 with errno set when the open is refused, else what `next` answers.
    template<class Next, class... Where>
    static int open(Next next, int flags, mode_t mode, Where... where)
    {
        UnnamedFileFaults *const faults = active;
        if (faults && (flags & O_TMPFILE) == O_TMPFILE) {
            ++faults->m_refused;
            errno = faults->m_refusal;
            return -1;
        }
        return next(where..., flags, mode);
    }

    // The mode an open takes only with flags that create a file.
    static mode_t modeOf(int flags, va_list &arguments)
    {
        return __OPEN_NEEDS_MODE(flags) ? va_arg(arguments, mode_t) : 0;
    }

    template<class Function>
    static Function next(const char *name)
    {
        return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
    }

private:
    static inline std::atomic<UnnamedFileFaults *> active = nullptr;

    const int m_refusal;
    std::atomic<int> m_refused{0};
};

extern "C" int open(const char *path, int flags, ...)
{
    static const auto next = UnnamedFileFaults::next<int (*)(const char *, int, ...)>("open");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = UnnamedFileFaults::modeOf(flags, arguments);
    va_end(arguments);
    return UnnamedFileFaults::open(next, flags, mode, path);
}

extern "C" int open64(const char *path, int flags, ...)
{
    static const auto next = UnnamedFileFaults::next<int (*)(const char *, int, ...)>("open64");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = UnnamedFileFaults::modeOf(flags, arguments);
    va_end(arguments);
    return UnnamedFileFaults::open(next, flags, mode, path);
}

extern "C" int openat(int folder, const char *path, int flags, ...)
{
    static const auto next = UnnamedFileFaults::next<int (*)(int, const char *, int, ...)>("openat");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = UnnamedFileFaults::modeOf(flags, arguments);
    va_end(arguments);
    return UnnamedFileFaults::open(next, flags, mode, folder, path);
}

extern "C" int openat64(int folder, const char *path, int flags, ...)
{
    static const auto next = UnnamedFileFaults::next<int (*)(int, const char *, int, ...)>("openat64");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = UnnamedFileFaults::modeOf(flags, arguments);
    va_end(arguments);
    return UnnamedFileFaults::open(next, flags, mode, folder, path);
}
