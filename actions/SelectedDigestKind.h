#pragma once

#include "compute/DigestEngine.h"

#include <optional>

// The kind the option buttons select at this moment; none when no option is selected.
std::optional<DigestKind> SelectedDigestKind();
