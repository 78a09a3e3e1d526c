// Products of a limb array with one limb: into, added to, taken from.
#include <cassert>

#include "bigarith/limbs.h"
#include "bigarith/wordloops.h"

namespace BigArith::Limbs {

using Detail::UInt128;

Limb Mul1(Limb* r, const Limb* a, std::size_t n, Limb b) {
  Limb carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const UInt128 p = static_cast<UInt128>(a[i]) * b + carry;
    r[i] = static_cast<Limb>(p);
    carry = static_cast<Limb>(p >> 64);
  }
  return carry;
}

Limb AddMul1(Limb* r, const Limb* a, std::size_t n, Limb b) {
  assert(r != a || n == 0);
  Limb carry = 0;
#pragma GCC unroll 4
  for (std::size_t i = 0; i < n; ++i) {
    // a * b + r + carry < 2^128: (2^64-1)^2 + 2 (2^64-1) = 2^128 - 1. The
    // two additions are on 64-bit halves, which compile to add-with-carry.
    const UInt128 p = static_cast<UInt128>(a[i]) * b;
    Limb lo = static_cast<Limb>(p), hi = static_cast<Limb>(p >> 64);
    lo += carry;
    hi += lo < carry;
    const Limb t = r[i];
    lo += t;
    hi += lo < t;
    r[i] = lo;
    carry = hi;
  }
  return carry;
}

Limb SubMul1(Limb* r, const Limb* a, std::size_t n, Limb b) {
  assert(r != a || n == 0);
  Limb carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const UInt128 p = static_cast<UInt128>(a[i]) * b + carry;
    Limb hi = static_cast<Limb>(p >> 64);
    hi += __builtin_sub_overflow(r[i], static_cast<Limb>(p), &r[i]);
    carry = hi;
  }
  return carry;
}

}  // namespace BigArith::Limbs
