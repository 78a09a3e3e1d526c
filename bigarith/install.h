// Internal: the one way results are installed into a target, after an
// operation has computed them: a new record taking over a word array, or the
// canonical zero.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bigarith/bigarith.h"

namespace BigArith::Detail {

// X := Sign times the Len words of Words, an array of MemLen words that the
// new record takes over; or the canonical zero when Len is 0, and Words (if
// any) is released.
void Install(BigInt& X, std::int8_t Sign, PWordArray Words, std::uint16_t Len,
             std::uint16_t MemLen);

// X := Sign times the limbs l[0..count-1], in a new array of exactly its
// words; the canonical zero when they are all zero.
void InstallLimbs(BigInt& X, std::int8_t Sign, const std::uint64_t* l, std::size_t count);

}  // namespace BigArith::Detail
