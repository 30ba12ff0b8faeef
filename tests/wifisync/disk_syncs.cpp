#include "support/rename_faults.h"
#include "wifisync/slow_disk_syncs.h"

// The test program's syncs, for the tests that make them fail (SyncFaults)
// or slow (SlowDiskSyncs), and its renames, for those on a disk that cannot
// refuse to replace in the rename (RenameFaults); the C library's otherwise.
extern "C" int fsync(int fd)
{
    return SlowDiskSyncs::fsync(fd);
}

extern "C" int fdatasync(int fd)
{
    return SlowDiskSyncs::fdatasync(fd);
}

extern "C" int renameat2(int a, const char *b, int c, const char *d, unsigned e) noexcept
{
    return RenameFaults::renameat2(a, b, c, d, e);
}

extern "C" int link(const char *a, const char *b) noexcept
{
    return RenameFaults::link(a, b);
}

extern "C" int linkat(int a, const char *b, int c, const char *d, int e) noexcept
{
    return RenameFaults::linkat(a, b, c, d, e);
}

extern "C" int rename(const char *a, const char *b) noexcept
{
    return RenameFaults::rename(a, b);
}
