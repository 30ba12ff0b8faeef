#pragma once

#include <cerrno>
#include <mutex>

#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

// While it lives, the test program's copies inside the kernel fail with
// `error` and move nothing, as a disk that fills (ENOSPC), runs out of quota
// (EDQUOT) or breaks (EIO) while a copy writes. A program hands the call
// over by defining, in one of its sources:
//   extern "C" ssize_t copy_file_range(int a, off64_t *b, int c, off64_t *d, size_t e, unsigned f)
//   { return CopyFaults::copy_file_range(a, b, c, d, e, f); }
class CopyFaults {
public:
    explicit CopyFaults(int error)
        : m_error(error)
    {
        const std::lock_guard lock(mutex);
        active = this;
    }
    ~CopyFaults()
    {
        const std::lock_guard lock(mutex);
        active = nullptr;
    }
    CopyFaults(const CopyFaults &) = delete;
    CopyFaults &operator=(const CopyFaults &) = delete;

    // How many copies failed so far.
    int failed() const
    {
        const std::lock_guard lock(mutex);
        return m_failed;
    }

    static ssize_t copy_file_range(int in, off64_t *inOffset, int out, off64_t *outOffset, size_t length, unsigned flags)
    {
        using Next = ssize_t (*)(int, off64_t *, int, off64_t *, size_t, unsigned);
        static const auto next = reinterpret_cast<Next>(::dlsym(RTLD_NEXT, "copy_file_range"));
        {
            const std::lock_guard lock(mutex);
            if (CopyFaults *const faults = active) {
                ++faults->m_failed;
                errno = faults->m_error;
                return -1;
            }
        }
        return next(in, inOffset, out, outOffset, length, flags);
    }

private:
    static inline std::mutex mutex;
    static inline CopyFaults *active = nullptr;

    const int m_error;
    int m_failed = 0;
};
