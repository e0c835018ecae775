#pragma once

// Whether a file system's read leases are the kernel's own, by statfs's f_type. Only there does a
// lease refused with EAGAIN mean that another process holds the file open for writing. Network,
// cluster and user-space file systems answer through their own client, which may refuse a lease
// for reasons of its own (NFS version 4 without a read delegation, SMB without an oplock) or grant
// a local one that a writer on another host never breaks.
bool LeasesAreTheKernelsOwn(unsigned long fileSystemType);
