#include "wifisync/slow_disk_syncs.h"

// The test program's syncs, for the tests that make them fail (SyncFaults)
// or slow (SlowDiskSyncs); the C library's otherwise.
extern "C" int fsync(int fd)
{
    return SlowDiskSyncs::fsync(fd);
}

extern "C" int fdatasync(int fd)
{
    return SlowDiskSyncs::fdatasync(fd);
}
