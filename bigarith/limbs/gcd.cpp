// The greatest common divisor of two limb arrays, by Euclid's remainder
// sequence.
#include <cassert>
#include <utility>

#include "bigarith/limbs.h"

namespace BigArith::Limbs {

Limb* Gcd(Limb* x, std::size_t xn, Limb* y, std::size_t yn, std::size_t& len) {
  assert(yn >= 1 && xn >= 1 && x[xn - 1] != 0 && y[yn - 1] != 0);
  while (yn != 0) {
    if (yn == 1) {
      // One limb left in the divisor: the rest of the sequence fits a register.
      Limb a = xn == 1 ? x[0] % y[0] : DivRem1(nullptr, x, xn, y[0]);
      Limb b = y[0];
      while (a != 0) {
        const Limb r = b % a;
        b = a;
        a = r;
      }
      y[0] = b;
      len = 1;
      return y;
    }
    if (xn >= yn) xn = DivRem(nullptr, x, xn, y, yn);
    // Otherwise x is shorter than y and is its own remainder.
    std::swap(x, y);
    std::swap(xn, yn);
  }
  len = xn;
  return x;
}

}  // namespace BigArith::Limbs
