// Addition and subtraction of limb arrays, with the carry or borrow out.
#include <cassert>

#include "bigarith/limbs.h"
#include "bigarith/wordloops.h"

namespace BigArith::Limbs {

using Detail::AddCarry;
using Detail::SubBorrow;

// The carry runs from limb 0 upwards through both loops, the second taking the up to three limbs
// left over. It returns 0 or 1, and 0 for n = 0.
Limb AddN(Limb* r, const Limb* a, const Limb* b, std::size_t n) {
  unsigned char c = 0;
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    c = AddCarry(c, a[i], b[i], r[i]);
    c = AddCarry(c, a[i + 1], b[i + 1], r[i + 1]);
    c = AddCarry(c, a[i + 2], b[i + 2], r[i + 2]);
    c = AddCarry(c, a[i + 3], b[i + 3], r[i + 3]);
  }
  for (; i < n; ++i)
    c = AddCarry(c, a[i], b[i], r[i]);
  return c;
}

Limb Add1(Limb* r, const Limb* a, std::size_t n, Limb b) {
  std::size_t i = 0;
  // After the first limb b is just a carry of 0 or 1, so the loop ends at the first limb that
  // absorbs it: adding 1 to {2^64 - 1, 5} gives {0, 6}.
  for (; i < n && b != 0; ++i)
    b = __builtin_add_overflow(a[i], b, &r[i]);
  // In place, the limbs above the last carry already hold their result.
  if (r != a)
    for (; i < n; ++i)
      r[i] = a[i];
  return b;
}

Limb Add(Limb* r, const Limb* a, std::size_t an, const Limb* b, std::size_t bn) {
  assert(an >= bn);
  const Limb c = AddN(r, a, b, bn);
  // When an equals bn, Add1 gets no limbs and hands the carry straight back.
  return Add1(r + bn, a + bn, an - bn, c);
}

Limb SubN(Limb* r, const Limb* a, const Limb* b, std::size_t n) {
  unsigned char c = 0;
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    c = SubBorrow(c, a[i], b[i], r[i]);
    c = SubBorrow(c, a[i + 1], b[i + 1], r[i + 1]);
    c = SubBorrow(c, a[i + 2], b[i + 2], r[i + 2]);
    c = SubBorrow(c, a[i + 3], b[i + 3], r[i + 3]);
  }
  for (; i < n; ++i)
    c = SubBorrow(c, a[i], b[i], r[i]);
  return c;
}

Limb Sub1(Limb* r, const Limb* a, std::size_t n, Limb b) {
  std::size_t i = 0;
  for (; i < n && b != 0; ++i)
    b = __builtin_sub_overflow(a[i], b, &r[i]);
  if (r != a)
    for (; i < n; ++i)
      r[i] = a[i];
  return b;
}

Limb Sub(Limb* r, const Limb* a, std::size_t an, const Limb* b, std::size_t bn) {
  assert(an >= bn);
  const Limb c = SubN(r, a, b, bn);
  // A returned 1 means a was below b, and r then holds a - b + 2^(64 an).
  return Sub1(r + bn, a + bn, an - bn, c);
}

}  // namespace BigArith::Limbs
