// Internal: the Lehmer step that Gcd (bigarith/limbs.h) is made of.
#pragma once

#include "bigarith/limbs.h"

namespace BigArith::Limbs {

// Bits h to h+63 of the n limbs x (zero above them).
inline Limb BitsAt(const Limb* x, std::size_t n, std::size_t h) {
  const std::size_t i = h / 64;
  const unsigned s = h % 64;
  if (i >= n) return 0;
  const Limb lo = x[i] >> s;
  return s == 0 || i + 1 >= n ? lo : lo | x[i + 1] << (64 - s);
}

// gcd(a, b) for b != 0 (a may be 0), by the binary method in registers
// (gcd2.cpp): shifts and subtractions instead of a chain of hardware
// divisions, whose latency would bound it. Gcd's tail and Gcd2 end in it.
Limb GcdOfLimbs(Limb a, Limb b);

// The first quotients of Euclid's sequence on two numbers A >= B, worked out
// on their top bits a and b alone (a = A >> h, b = B >> h for one h), as far
// as they are certain to be the quotients of A and B themselves for any low
// bits. With k of them taken, the sequence's remainders k and k + 1 are
//   A_k     = s * (u0 * A - v0 * B),
//   A_k + 1 = s * (v1 * B - u1 * A),  s = +1 for even k, -1 for odd k,
// with every entry below 2^32. Returns k (0 when not even the first is
// certain). Subtract: quotients of 1 and 2 by subtraction, the others by
// division, instead of every quotient by division: the same result, faster
// only where a branch on the quotient is predictable (see gcd.cpp).
struct LehmerMatrix {
  Limb u0, v0, u1, v1;
};
unsigned LehmerStep(Limb a, Limb b, LehmerMatrix& m, bool subtract = false);

// The same on 128 top bits, a = ah 2^64 + al and b = bh 2^64 + bl, with
// a < 2^126: every entry below 2^63, so that one pass of the matrix over the
// numbers takes about 63 bits off them instead of 31. Returns 0 also when
// b >= a.
unsigned LehmerDoubleStep(Limb ah, Limb al, Limb bh, Limb bl, LehmerMatrix& m,
                          bool subtract = false);

// Gcd takes the double step from this many limbs in the larger number.
// Below it the single step's cheaper quotients outweigh the passes saved
// (a 64-bit division each against a 128-bit remainder beside one): from 6
// or 10 limbs up the 255-digit gcd took 19 and 11 % more time; from 16, 24
// or 40 limbs up the 1000- and 5000-digit ones are within 1 to 4 %
// (bigarith_bench).
inline constexpr std::size_t DoubleStepFrom = 16;

// (x, y) := s (u0 x - v0 y, v1 y - u1 x) on n limbs, in place, s = -1 when
// odd, +1 otherwise, for a matrix of either step; both results are known
// to be non-negative and below 2^(64 n). On mulx where the processor has it.
void ApplyLehmer(Limb* x, Limb* y, std::size_t n, const LehmerMatrix& m, bool odd);

}  // namespace BigArith::Limbs
