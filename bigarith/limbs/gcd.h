// Internal: the greatest common divisor on raw arrays of 64-bit limbs (least
// significant first), and the Lehmer step it is made of.
#pragma once

#include <cstddef>
#include <cstdint>

namespace BigArith::Limbs {

using Limb = std::uint64_t;

// The last non-zero remainder of Euclid's sequence on x and y (xn, yn limbs,
// top limbs non-zero, yn >= 1); both have room for max(xn, yn) + 1 limbs and
// are used up. Returns where the result lies (x or y) and sets its length.
Limb* Gcd(Limb* x, std::size_t xn, Limb* y, std::size_t yn, std::size_t& len);

// The first quotients of Euclid's sequence on two numbers A >= B, worked out
// on their top bits a and b alone (a = A >> h, b = B >> h for one h), as far
// as they are certain to be the quotients of A and B themselves for any low
// bits. With k of them taken, the sequence's remainders k and k + 1 are
//   A_k     = s * (u0 * A - v0 * B),
//   A_k + 1 = s * (v1 * B - u1 * A),  s = +1 for even k, -1 for odd k,
// with every entry below 2^32. Returns k (0 when not even the first is
// certain).
struct LehmerMatrix {
  Limb u0, v0, u1, v1;
};
unsigned LehmerStep(Limb a, Limb b, LehmerMatrix& m);

}  // namespace BigArith::Limbs
