// Addition and subtraction of limb arrays, with the carry or borrow out.
#include <cassert>

#include "bigarith/limbs.h"

namespace BigArith::Limbs {

Limb AddN(Limb* r, const Limb* a, const Limb* b, std::size_t n) {
  Limb c = 0;
  for (std::size_t i = 0; i < n; ++i) {
    Limb s;
    const Limb c1 = __builtin_add_overflow(a[i], b[i], &s);
    const Limb c2 = __builtin_add_overflow(s, c, &r[i]);
    c = c1 | c2;
  }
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
  Limb c = 0;
  for (std::size_t i = 0; i < n; ++i) {
    Limb s;
    const Limb c1 = __builtin_sub_overflow(a[i], b[i], &s);
    const Limb c2 = __builtin_sub_overflow(s, c, &r[i]);
    c = c1 | c2;
  }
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
