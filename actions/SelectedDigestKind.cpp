/*
 * Reads the four option buttons, counting state 1 as selected, and leaves the choice to
 * SelectDigestKind.
 */
#include "actions/SelectedDigestKind.h"

#include "ground/ControlTable.h"
#include "seam/WindowSystem.h"

std::optional<DigestKind> SelectedDigestKind() {
    return SelectDigestKind(GetOptionState(Md5Option) == 1, GetOptionState(Sha1Option) == 1,
                            GetOptionState(Crc32Option) == 1, GetOptionState(Sha256Option) == 1);
}
