// Internal: the moves between the records' 16-bit words and the 64-bit limbs
// every operation works in (bigarith/limbs.h). Numbers go words -> limbs ->
// words through these alone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bigarith/limbs.h"
#include "bigarith/wordarray.h"

namespace BigArith::Detail {

// The limbs n words take: (n + 3) / 4.
inline constexpr std::size_t LimbsFor(std::size_t n) {
  return (n + 3) / 4;
}

// The n words a[0..n-1] as LimbsFor(n) limbs in l, the top one padded with
// zero words.
void WordsToLimbs(const std::uint16_t* a, std::size_t n, std::uint64_t* l);

// The number of words in the limbs l[0..count-1] (0 when all are zero); it
// may be above MaxWords.
std::size_t WordsInLimbs(const std::uint64_t* l, std::size_t count);

// The first m words of the limbs l, into b.
void LimbsToWords(const std::uint64_t* l, PWordArray b, std::size_t m);

}  // namespace BigArith::Detail
