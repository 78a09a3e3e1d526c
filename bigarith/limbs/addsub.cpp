// Addition and subtraction of limb arrays, with the carry or borrow out.
#include <cassert>
#if defined(__x86_64__)
#include <x86intrin.h>
#endif

#include "bigarith/limbs.h"

namespace BigArith::Limbs {

namespace {

// r := x + y + c, returning the carry out; the processor's add-with-carry
// where there is one, so the carry chain stays in the flags.
inline unsigned char AddCarry(unsigned char c, Limb x, Limb y, Limb& r) {
#if defined(__x86_64__)
  unsigned long long s;
  c = _addcarry_u64(c, x, y, &s);
  r = s;
  return c;
#else
  Limb s;
  const bool c1 = __builtin_add_overflow(x, y, &s);
  const bool c2 = __builtin_add_overflow(s, Limb{c}, &r);
  return c1 | c2;
#endif
}

// r := x - y - c, returning the borrow out.
inline unsigned char SubBorrow(unsigned char c, Limb x, Limb y, Limb& r) {
#if defined(__x86_64__)
  unsigned long long s;
  c = _subborrow_u64(c, x, y, &s);
  r = s;
  return c;
#else
  Limb s;
  const bool c1 = __builtin_sub_overflow(x, y, &s);
  const bool c2 = __builtin_sub_overflow(s, Limb{c}, &r);
  return c1 | c2;
#endif
}

}  // namespace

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
  for (; i < n && b != 0; ++i)
    b = __builtin_add_overflow(a[i], b, &r[i]);
  if (r != a)
    for (; i < n; ++i)
      r[i] = a[i];
  return b;
}

Limb Add(Limb* r, const Limb* a, std::size_t an, const Limb* b, std::size_t bn) {
  assert(an >= bn);
  const Limb c = AddN(r, a, b, bn);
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
  return Sub1(r + bn, a + bn, an - bn, c);
}

}  // namespace BigArith::Limbs
