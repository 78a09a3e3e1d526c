// Products of a limb array with one limb: into, added to, taken from.
#include <cassert>

#include "bigarith/limbs.h"
#include "bigarith/limbs/mul.h"
#include "bigarith/wordloops.h"

namespace BigArith::Limbs {

using Detail::UInt128;

Limb Mul1(Limb* r, const Limb* a, std::size_t n, Limb b) {
  Limb carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // The sum is at most (2^64-1)^2 + (2^64-1) = 2^128 - 2^64, so it fits.
    const UInt128 p = static_cast<UInt128>(a[i]) * b + carry;
    r[i] = static_cast<Limb>(p);
    carry = static_cast<Limb>(p >> 64);
  }
  return carry;
}

Limb AddMul1(Limb* r, const Limb* a, std::size_t n, Limb b) {
  assert(r != a || n == 0);
  return Detail::AddMul1Rows(r, a, n, b);
}

Limb SubMul1(Limb* r, const Limb* a, std::size_t n, Limb b) {
  assert(r != a || n == 0);
  Limb carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const UInt128 p = static_cast<UInt128>(a[i]) * b + carry;
    Limb hi = static_cast<Limb>(p >> 64);
    // The borrow cannot wrap hi: hi is 2^64 - 1 only when p's low limb is 0, and subtracting 0
    // borrows nothing.
    hi += __builtin_sub_overflow(r[i], static_cast<Limb>(p), &r[i]);
    carry = hi;
  }
  // What is still owed to r[n]; 0 when n is 0.
  return carry;
}

}  // namespace BigArith::Limbs
