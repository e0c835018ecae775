#include "os/posix/LeaseFileSystems.h"

#include <algorithm>
#include <iterator>
#include <linux/magic.h>

namespace {

// The kernel's clients that answer a read lease themselves (their file_operations' setlease) and
// refuse it for reasons of their own. Every other file system, user-space and cluster ones
// included, takes the kernel's local leases, refused only for a writer on this machine.
constexpr unsigned long ClientFileSystems[] = {
    NFS_SUPER_MAGIC,  // nfs4_setlease: EAGAIN unless a read delegation is held; v2/v3: EINVAL
    SMB2_SUPER_MAGIC, // cifs_setlease: EAGAIN unless an oplock or lease from the server is held
    CIFS_SUPER_MAGIC, // the same client mounting SMB1
    SMB_SUPER_MAGIC,  // the old smbfs
};

} // namespace

bool LeasesAreTheKernelsOwn(unsigned long fileSystemType) {
    // statfs gives f_type as a signed long: the high-bit magic numbers arrive sign-extended.
    const unsigned long type = fileSystemType & 0xFFFFFFFFul;
    return std::find(std::begin(ClientFileSystems), std::end(ClientFileSystems), type) ==
           std::end(ClientFileSystems);
}
