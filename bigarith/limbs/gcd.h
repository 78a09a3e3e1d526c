// Internal: the Lehmer step that Gcd (bigarith/limbs.h) is made of.
#pragma once

#include "bigarith/limbs.h"

namespace BigArith::Limbs {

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
