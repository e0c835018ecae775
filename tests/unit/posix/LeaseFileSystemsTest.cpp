// Which file systems' refused leases mean a writer: the types as statfs gives them (the numbers
// from the kernel's linux/magic.h, spelled out here).

#include "os/posix/LeaseFileSystems.h"

#include <gtest/gtest.h>

namespace {

struct Type {
    const char* name;
    unsigned long magic;
    bool kernelsOwn;
};

TEST(LeaseFileSystems, OnlyTheNfsAndSmbClientsRefuseLeasesForReasonsOfTheirOwn) {
    // clang-format off
    const Type types[] = {
        {"ext2/3/4",             0xEF53,     true},
        {"xfs",                  0x58465342, true},
        {"btrfs",                0x9123683E, true},
        {"tmpfs",                0x01021994, true},
        {"overlayfs",            0x794C7630, true},
        {"exfat",                0x2011BAB0, true},
        {"nfs",                  0x6969,     false},
        {"smb2/3 (cifs client)", 0xFE534D42, false},
        {"cifs",                 0xFF534D42, false},
        {"smbfs",                0x517B,     false},
        // Their own leases refuse for a local writer only, as on a local disk.
        {"fuse",                 0x65735546, true},
        {"ceph",                 0x00C36400, true},
        {"9p",                   0x01021997, true},
        {"kafs",                 0x6B414653, true},
        {"openafs",              0x5346414F, true},
        {"coda",                 0x73757245, true},
        {"ocfs2",                0x7461636F, true},
        {"gfs2",                 0x01161970, true},
    };
    // clang-format on
    for (const Type& type : types) {
        EXPECT_EQ(LeasesAreTheKernelsOwn(type.magic), type.kernelsOwn) << type.name;
        // A 32-bit statfs gives the high-bit numbers sign-extended.
        const auto signExtended = static_cast<unsigned long>(
            static_cast<long>(static_cast<int>(static_cast<unsigned int>(type.magic))));
        EXPECT_EQ(LeasesAreTheKernelsOwn(signExtended), type.kernelsOwn) << type.name;
    }
}

} // namespace
