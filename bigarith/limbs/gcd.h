// Internal: the Lehmer step that Gcd (bigarith/limbs.h) is made of.
#pragma once

#include <bit>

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

// Gcd takes two steps a pass from this many limbs in the larger number:
// the first step on the top bits of the numbers, the second on the top
// bits of the pair the first leads to, which TopBitsAfter works out from the
// top four limbs. The pass then applies the product of the two matrices.
// That halves the passes against one step a pass, and each quotient costs a
// 64-bit division where the 126-bit step it replaces took a 128-bit
// remainder beside one: 18 % less time at 1000 digits, 12 % at 5000, 4 % at
// 255 (bigarith_bench).
inline constexpr std::size_t PairedStepFrom = 4;

// The top 64 bits a of x' and the bits b of y' beside them, where (x', y')
// is what a single step's matrix m (entries below 2^32; of k quotients,
// odd: k odd) takes the n >= 4 limbs x and y to, x's top limb not zero,
// worked out from the top four limbs of each; false where the limbs below
// could change them. On a true return a = x' >> h and b = y' >> h for the
// h at which a's top bit is set.
bool TopBitsAfter(const Limb* x, const Limb* y, std::size_t n, const LehmerMatrix& m, bool odd,
                  Limb& a, Limb& b);

// m := the matrix of first's quotients followed by second's (a step taken
// on the pair first leads to); false, leaving m alone, where an entry
// would reach 2^63, beyond what ApplyLehmer takes.
bool ComposeLehmer(const LehmerMatrix& first, const LehmerMatrix& second, LehmerMatrix& m);

// The quotients one pass of Gcd's loop takes on x (xn limbs, top limb not
// zero) and y (yn limbs, xn <= yn + 1, y <= x in their top bits), their
// count returned (0 for none) with their matrix in m: a step on the top bits
// of both and, from PairedStepFrom limbs on, a second on the top bits of the
// pair the first leads to, with y padded with zeros to xn limbs (yn = xn).
// last is the count of the last step taken; subtract as for LehmerStep for
// the first, the second's by the first's count.
inline unsigned LehmerPass(Limb* x, std::size_t xn, Limb* y, std::size_t& yn, LehmerMatrix& m,
                           bool subtract, unsigned& last) {
  const std::size_t bits = 64 * xn - static_cast<std::size_t>(std::countl_zero(x[xn - 1]));
  // The top 64 bits of x, and the bits of y beside them.
  const std::size_t h = bits - 64;
  unsigned k = LehmerStep(BitsAt(x, xn, h), BitsAt(y, yn, h), m, subtract);
  last = k;
  if (k != 0 && xn >= PairedStepFrom) {
    for (std::size_t i = yn; i < xn; ++i)
      y[i] = 0;
    yn = xn;
    Limb a, b;
    LehmerMatrix second, both;
    if (TopBitsAfter(x, y, xn, m, k % 2 != 0, a, b)) {
      if (const unsigned k2 = LehmerStep(a, b, second, k >= 30);
          k2 != 0 && ComposeLehmer(m, second, both)) {
        m = both;
        k += k2;
        last = k2;
      }
    }
  }
  return k;
}

// (x, y) := (a x + b y, c x + d y) on n limbs, in place, the top limbs of
// the sums into x[n] and y[n], for entries below 2^63 (so that two products
// and a carry fit 128 bits): a Lehmer matrix applied to non-negative
// cofactors, as the half-gcd's matrix and the extended gcd take it.
void CombineColumns(Limb* x, Limb* y, std::size_t n, Limb a, Limb b, Limb c, Limb d);

// (x, y) := s (u0 x - v0 y, v1 y - u1 x) on n limbs, in place, s = -1 when
// odd, +1 otherwise, for a matrix with entries below 2^63 (a step's or two
// steps' composed); both results are known to be non-negative and below
// 2^(64 n). On mulx where the processor has it.
void ApplyLehmer(Limb* x, Limb* y, std::size_t n, const LehmerMatrix& m, bool odd);

}  // namespace BigArith::Limbs
