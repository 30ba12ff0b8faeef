#pragma once

// Gives the file or folder `from` the name `to` only while nothing holds
// that name: true, or false with errno set (EEXIST when something does).
//
// The rename itself refuses to replace where the kernel and the file system
// can (renameat2's no-replace). Where they cannot (EINVAL on NFS and older
// FUSE mounts, ENOSYS without the call or behind a system-call filter that
// lacks it), a file takes the new name as a second hard link, which is
// refused as atomically when the name is taken, and then loses the old one
// while that still names it. A folder moves over an empty folder made under
// the name first: making it is refused as atomically, and a folder with
// anything put into it meanwhile is not replaced. Only where hard links are
// refused too (FAT and exFAT answer EPERM, shares without links EOPNOTSUPP,
// FUSE file systems without them ENOSYS) does a file move after a check that
// the name is free, so one made at that very moment would give way.
bool renameWithoutReplacing(const char *from, const char *to);
