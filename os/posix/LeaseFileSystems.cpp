#include "os/posix/LeaseFileSystems.h"

#include <algorithm>
#include <iterator>
#include <linux/gfs2_ondisk.h>
#include <linux/magic.h>

namespace {

// The kernel's clients whose leases are not the kernel's own (their file_operations' setlease,
// or files whose writers never pass through this kernel).
constexpr unsigned long ClientFileSystems[] = {
    NFS_SUPER_MAGIC,  // nfs4_setlease: EAGAIN unless a read delegation is held; v2/v3: EINVAL
    SMB2_SUPER_MAGIC, // cifs_setlease: EAGAIN unless an oplock or lease from the server is held
    CIFS_SUPER_MAGIC, // the same client mounting SMB1
    SMB_SUPER_MAGIC,  // the old smbfs
    FUSE_SUPER_MAGIC, // writers through the daemon (sshfs, rclone, virtiofs) never break a lease
    CEPH_SUPER_MAGIC, // other clients of the cluster
    V9FS_MAGIC,       // 9p: the server's other users
    AFS_FS_MAGIC,     // kAFS
    AFS_SUPER_MAGIC,  // OpenAFS
    CODA_SUPER_MAGIC,
    OCFS2_SUPER_MAGIC, // cluster file systems: writers on other nodes
    GFS2_MAGIC,
};

} // namespace

bool LeasesAreTheKernelsOwn(unsigned long fileSystemType) {
    // statfs gives f_type as a signed long: the high-bit magic numbers arrive sign-extended.
    const unsigned long type = fileSystemType & 0xFFFFFFFFul;
    return std::find(std::begin(ClientFileSystems), std::end(ClientFileSystems), type) ==
           std::end(ClientFileSystems);
}
