/*
 * Compares two descriptors piece by piece; readPiece fills each piece fully, so short reads never
 * put the two sides out of step.
 */
#include "utils/same_bytes.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr size_t piece = 64 * 1024;

// Up to `size` bytes, fewer only at the end of the file; -1 on an error.
ssize_t readPiece(int fd, char *data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, data + done, size - done);
        // A read interrupted by a signal is retried instead of being reported as an error.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += size_t(got);
    }
    return ssize_t(done);
}

} // namespace

std::optional<bool> sameBytes(int first, int second)
{
    std::vector<char> left(piece);
    std::vector<char> right(piece);
    for (;;) {
        const ssize_t a = readPiece(first, left.data(), piece);
        if (a < 0)
            return std::nullopt;
        const ssize_t b = readPiece(second, right.data(), piece);
        if (b < 0)
            return std::nullopt;
        if (a != b || std::memcmp(left.data(), right.data(), size_t(a)) != 0)
            return false;
        // A short piece means the first file has ended; the second gave the same count and bytes,
        // so both ended together.
        if (size_t(a) < piece)
            return true;
    }
}
