#include "support/rename_faults_hooks.h"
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

