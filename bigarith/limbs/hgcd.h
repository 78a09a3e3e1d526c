// Internal: the half-gcd that Gcd (bigarith/limbs.h) hands long pairs to.
#pragma once

#include <cstddef>

#include "bigarith/limbs.h"

namespace BigArith::Detail {

using Limbs::Limb;

// From this many limbs in the shorter number, Gcd halves the pair by a
// half-gcd before it takes the next Lehmer step. The Lehmer loop's double
// step takes some 63 bits a pass, the half-gcd's own steps (the single step)
// some 31, so the half-gcd pays only on long pairs. Measured by callgrind
// over the gcd rows' varied pairs (bench/instructions; the portable loops),
// the whole gcd with this threshold at 800 limbs, 1600 and none: 21750166,
// 18268595 and 18268595 instructions at 20,000 digits (1040 limbs),
// 101455347, 97745220 and 107911015 at 50,000, 300910272, 297284875 and
// 422898182 at 100,000; the times of bigarith_bench's rows follow them
// within the noise (at 100,000 digits 1.74, 2.13, 1.38 times mpz_gcd with
// 800, 1.48, 1.37, 1.65 with 1600, 1.81, 2.49, 2.32 with none).
inline constexpr std::size_t HalfGcdThreshold = 1600;
// Below this many limbs the half-gcd's recursion ends: the rest of the
// reduction is Lehmer steps on the top limbs. Measured as above (rows
// HalfGcdBaseAt:, a 1040-limb gcd): within 1% in instructions from 40 to
// 100 limbs, 1.07 times as many at 160.
inline constexpr std::size_t HalfGcdBaseThreshold = 100;

// A 2 by 2 matrix of non-negative numbers with determinant 1 or -1. Each
// entry E[i][j] has room for Cap limbs and is zero above Len (the length of
// the longest).
struct HalfGcdMatrix {
  Limb* E[2][2];
  std::size_t Len;
  std::size_t Cap;
  bool Negative;  // the determinant is -1
};

// Limbs of room each entry of the matrix of an n-limb HalfGcd needs.
inline std::size_t HalfGcdMatrixCap(std::size_t n) {
  return n - n / 2 + 1;
}
// Limbs of working space HalfGcd needs for n limbs.
std::size_t HalfGcdScratch(std::size_t n);

// Reduces a and b (n limbs each, zero above their lengths, both below
// B^n, B = 2^64) in place to a' and b', both still at least B^s, s = n / 2
// + 1, by steps of Euclid's algorithm (the last one cut short where the full
// quotient would go below B^s): with the matrix M (entries below B^(n - s))
// (a, b) = M (a', b'), so gcd(a', b') = gcd(a, b). Returns the length of the
// longer of a' and b', or 0 when no step keeps both at least B^s (a and b
// are then left as they are). m, when not null, receives M (Cap at least
// HalfGcdMatrixCap(n)); scratch holds HalfGcdScratch(n) limbs. The recursion
// ends at base limbs (at least 4).
std::size_t HalfGcd(Limb* a, Limb* b, std::size_t n, HalfGcdMatrix* m, Limb* scratch,
                    std::size_t base = HalfGcdBaseThreshold);

// Gcd's step for long pairs: x (xn limbs) and y (yn limbs), top limbs
// non-zero, each with room for max(xn, yn) limbs, reduced in place by
// HalfGcd to a pair with the same gcd, about half as long. Returns the
// length of the longer of the two (zero limbs above it), or 0, with nothing
// changed, when no step is taken (the shorter is then at most about half as
// long as the longer, or the two are too close: a long division or a Lehmer
// step is the step to take). Working space comes from the library's heap.
std::size_t HalfGcdReduce(Limb* x, std::size_t xn, Limb* y, std::size_t yn,
                          std::size_t base = HalfGcdBaseThreshold);

}  // namespace BigArith::Detail
