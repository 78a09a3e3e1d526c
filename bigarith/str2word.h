// Str2Word on the characters of a view, for the library's own parser, which
// cuts its digit groups out of a text without copying them.
#pragma once

#include <cstdint>
#include <string_view>

namespace BigArith::Detail {

// Str2Word (bigarith/shortstring.h) on S, which holds at most 255 characters.
bool Str2Word(std::string_view S, std::uint16_t& I);

}  // namespace BigArith::Detail
