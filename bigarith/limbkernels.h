// Internal: kernels on raw arrays of 64-bit limbs (least significant first),
// the wide working form of magnitudes inside operations whose working copies
// are their own, and the moves between limbs and 16-bit words.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bigarith/wordarray.h"

namespace BigArith::Detail {

// The n words a[0..n-1] as (n + 3) / 4 limbs in l, the top one padded with
// zero words.
void WordsToLimbs(const std::uint16_t* a, std::size_t n, std::uint64_t* l);

// The number of words in the limbs l[0..count-1] (0 when all are zero).
std::uint16_t WordsInLimbs(const std::uint64_t* l, std::size_t count);

// The first m words of the limbs l, into b.
void LimbsToWords(const std::uint64_t* l, PWordArray b, std::uint16_t m);

// u / v: u has un limbs (un >= vn) and room for un + 1; v has vn >= 1 limbs,
// the top one non-zero, and is not changed. The remainder is left in u[0..]
// and its length returned; the quotient's un - vn + 1 limbs go to q unless q
// is null.
std::size_t DivLimbs(std::uint64_t* u, std::size_t un, const std::uint64_t* v, std::size_t vn,
                     std::uint64_t* q);

// The last non-zero remainder of Euclid's sequence on x and y (xn, yn limbs,
// top limbs non-zero, yn >= 1); both have room for max(xn, yn) + 1 limbs and
// are used up. Returns where the result lies (x or y) and sets its length.
std::uint64_t* EuclidLimbs(std::uint64_t* x, std::size_t xn, std::uint64_t* y, std::size_t yn,
                           std::size_t& len);

}  // namespace BigArith::Detail
