#pragma once

// Whether a file system's read leases are the kernel's own, by statfs's f_type. Only there does a
// lease refused with EAGAIN mean that another process on this machine holds the file open for
// writing. The NFS and SMB clients answer through their own code, which refuses a lease for
// reasons of its own (no read delegation, no oplock from the server).
bool LeasesAreTheKernelsOwn(unsigned long fileSystemType);
