#pragma once

#include "ground/LocalDateTime.h"

#include <string>
#include <string_view>

// Replaces the tokens %yyyy, %mm, %dd, %hh, %ii, %ss (any letter case) by the fields of date and
// copies every other byte. A "%" that begins no token is copied together with the byte after it.
std::string RenderDate(std::string_view pattern, const LocalDateTime& date);
