// Word arrays: the storage of magnitudes and of base-10000 digit strings.
#pragma once

#include <cstddef>
#include <cstdint>

namespace BigArith {

// The most words a magnitude can have (indices 0 to 32766).
inline constexpr std::size_t MaxWords = 32767;

// An array of unsigned 16-bit words, least significant first: word i of a
// magnitude carries the weight 65536 to the power i. Arrays are always
// allocated to the size an operation needs, never to the full bound.
using TWordArray = std::uint16_t[MaxWords];
using PWordArray = std::uint16_t*;

}  // namespace BigArith
