#pragma once
// What refusing a drop that is not one regular file leaves behind.

#include <string>
#include <vector>

namespace support {

// Drops the items onto a fresh window and checks the refusal: the notice alone in HashField,
// InputArea untouched, the drop released, and the joined names kept as the current path.
void ExpectDropRefused(const std::vector<std::string>& items);

} // namespace support
