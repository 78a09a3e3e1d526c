// Multiplication and squaring of limb arrays: schoolbook below a threshold,
// Karatsuba above it.
//
// Karatsuba, with a = a1 B^h + a0 and b = b1 B^h + b0 (B = 2^64):
//   a b = z2 B^2h + (z0 + z2 - (a0 - a1)(b0 - b1)) B^h + z0,
//   z0 = a0 b0, z2 = a1 b1,
// three products of half the size instead of four. The differences are
// taken as magnitudes with a sign, so nothing carries out of h limbs. An
// operand less than half as long as the other is cut into pieces of its
// length, each multiplied on its own.
#include "bigarith/limbs/mul.h"

#include <algorithm>
#include <cassert>
#if defined(__x86_64__)
#include <cpuid.h>
#endif

#include "bigarith/wordloops.h"

namespace BigArith::Detail {

using namespace Limbs;

namespace {

// r[0..xn-1] := |x - y| for xn >= yn; true when x < y.
bool AbsDiff(Limb* r, const Limb* x, std::size_t xn, const Limb* y, std::size_t yn) {
  bool below = false;
  if (Normalized(x + yn, xn - yn) == 0) below = Cmp(x, y, yn) < 0;
  if (below) {
    SubN(r, y, x, yn);
    std::fill(r + yn, r + xn, Limb{0});
  } else {
    [[maybe_unused]] const Limb borrow = Sub(r, x, xn, y, yn);
    assert(borrow == 0);
  }
  return below;
}

// r[h..rn-1] += t[0..tn-1], where the true sum fits rn limbs.
void AddMiddle(Limb* r, std::size_t rn, std::size_t h, const Limb* t, std::size_t tn) {
  std::size_t n = std::min(tn, rn - h);
  assert(Normalized(t + n, tn - n) == 0);
  const Limb c = AddN(r + h, r + h, t, n);
  [[maybe_unused]] const Limb out = Add1(r + h + n, r + h + n, rn - h - n, c);
  assert(out == 0);
}

}  // namespace

#if defined(__x86_64__)
bool HasMulx() {
  static const bool Has = [] {
    unsigned a, b, c, d;
    if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) return false;
    return (b & bit_BMI2) != 0 && (b & bit_ADX) != 0;
  }();
  return Has;
}
#endif

void MulBasecase(Limb* r, const Limb* a, std::size_t an, const Limb* b, std::size_t bn) {
  assert(an >= bn && bn >= 1);
  r[an] = Mul1(r, a, an, b[0]);
  for (std::size_t j = 1; j < bn; ++j)
    r[an + j] = AddMul1Rows(r + j, a, an, b[j]);
}

void SqrBasecase(Limb* r, const Limb* a, std::size_t n) {
  assert(n >= 1);
  if (n == 1) {
    const UInt128 p = static_cast<UInt128>(a[0]) * a[0];
    r[0] = static_cast<Limb>(p);
    r[1] = static_cast<Limb>(p >> 64);
    return;
  }
  // The products a[i] a[j] with i < j, each once, then doubled.
  r[n] = Mul1(r + 1, a + 1, n - 1, a[0]);
  for (std::size_t i = 1; i + 1 < n; ++i)
    r[n + i] = AddMul1(r + 2 * i + 1, a + i + 1, n - i - 1, a[i]);
  r[2 * n - 1] = LShift(r + 1, r + 1, 2 * n - 2, 1);
  r[0] = 0;
  // The squares a[i]^2 on the diagonal.
  Limb c = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const UInt128 p = static_cast<UInt128>(a[i]) * a[i];
    UInt128 s = static_cast<UInt128>(r[2 * i]) + static_cast<Limb>(p) + c;
    r[2 * i] = static_cast<Limb>(s);
    s = static_cast<UInt128>(r[2 * i + 1]) + static_cast<Limb>(p >> 64) + (s >> 64);
    r[2 * i + 1] = static_cast<Limb>(s);
    c = static_cast<Limb>(s >> 64);
  }
  assert(c == 0);
}

std::size_t MulScratchWith(std::size_t an, std::size_t bn, std::size_t threshold) {
  if (bn < threshold) return 0;
  const std::size_t h = (an + 1) / 2;
  if (bn <= h) {
    const std::size_t last = an % bn;
    return 2 * bn + std::max(MulScratchWith(bn, bn, threshold),
                             last != 0 ? MulScratchWith(bn, last, threshold) : 0);
  }
  return 6 * h + 1 +
         std::max(MulScratchWith(h, h, threshold), MulScratchWith(an - h, bn - h, threshold));
}

void MulWith(Limb* r, const Limb* a, std::size_t an, const Limb* b, std::size_t bn, Limb* s,
             std::size_t threshold) {
  assert(an >= bn && bn >= 1 && threshold >= 2);
  if (bn < threshold) return MulBasecase(r, a, an, b, bn);
  const std::size_t h = (an + 1) / 2;
  if (bn <= h) {
    // Unbalanced: a in pieces of bn limbs, each product added in at its place.
    Limb* t = s;
    MulWith(r, a, bn, b, bn, s + 2 * bn, threshold);
    for (std::size_t off = bn; off < an; off += bn) {
      const std::size_t len = std::min(bn, an - off);
      if (len == bn) {
        MulWith(t, a + off, bn, b, bn, s + 2 * bn, threshold);
      } else {
        MulWith(t, b, bn, a + off, len, s + 2 * bn, threshold);
      }
      std::copy(t + bn, t + bn + len, r + off + bn);
      const Limb c = AddN(r + off, r + off, t, bn);
      [[maybe_unused]] const Limb out = Add1(r + off + bn, r + off + bn, len, c);
      assert(out == 0);
    }
    return;
  }
  // Balanced: a0, b0 of h limbs; a1 of an - h, b1 of bn - h (both 1..h).
  Limb* da = s;
  Limb* db = s + h;
  Limb* m = s + 2 * h;
  Limb* t = s + 4 * h;
  Limb* rest = s + 6 * h + 1;
  const std::size_t rn = an + bn;
  const bool na = AbsDiff(da, a, h, a + h, an - h);
  const bool nb = AbsDiff(db, b, h, b + h, bn - h);
  MulWith(m, da, h, db, h, rest, threshold);
  MulWith(r, a, h, b, h, rest, threshold);                            // z0
  MulWith(r + 2 * h, a + h, an - h, b + h, bn - h, rest, threshold);  // z2
  // t := z0 + z2 -+ m, the middle term, 2h + 1 limbs.
  const std::size_t z2n = rn - 2 * h;
  std::copy(r, r + 2 * h, t);
  t[2 * h] = Add(t, t, 2 * h, r + 2 * h, z2n);
  if (na == nb) {
    [[maybe_unused]] const Limb borrow = Sub(t, t, 2 * h + 1, m, 2 * h);
    assert(borrow == 0);
  } else {
    t[2 * h] += Add(t, t, 2 * h, m, 2 * h);
  }
  AddMiddle(r, rn, h, t, 2 * h + 1);
}

std::size_t SqrScratchWith(std::size_t n, std::size_t threshold) {
  if (n < threshold) return 0;
  const std::size_t h = (n + 1) / 2;
  return 5 * h + 1 + SqrScratchWith(h, threshold);
}

void SqrWith(Limb* r, const Limb* a, std::size_t n, Limb* s, std::size_t threshold) {
  assert(n >= 1 && threshold >= 2);
  if (n < threshold) return SqrBasecase(r, a, n);
  // (a1 B^h + a0)^2 = z2 B^2h + (z0 + z2 - (a0 - a1)^2) B^h + z0.
  const std::size_t h = (n + 1) / 2;
  Limb* d = s;
  Limb* m = s + h;
  Limb* t = s + 3 * h;
  Limb* rest = s + 5 * h + 1;
  AbsDiff(d, a, h, a + h, n - h);
  SqrWith(m, d, h, rest, threshold);
  SqrWith(r, a, h, rest, threshold);
  SqrWith(r + 2 * h, a + h, n - h, rest, threshold);
  std::copy(r, r + 2 * h, t);
  t[2 * h] = Add(t, t, 2 * h, r + 2 * h, 2 * (n - h));
  [[maybe_unused]] const Limb borrow = Sub(t, t, 2 * h + 1, m, 2 * h);
  assert(borrow == 0);
  AddMiddle(r, 2 * n, h, t, 2 * h + 1);
}

}  // namespace BigArith::Detail

namespace BigArith::Limbs {

std::size_t MulScratch(std::size_t an, std::size_t bn) {
  return Detail::MulScratchWith(an, bn, Detail::KaratsubaThreshold);
}

void Mul(Limb* r, const Limb* a, std::size_t an, const Limb* b, std::size_t bn, Limb* scratch) {
  assert(an >= bn && bn >= 1);
  assert(r + an + bn <= a || a + an <= r);
  assert(r + an + bn <= b || b + bn <= r);
  Detail::MulWith(r, a, an, b, bn, scratch, Detail::KaratsubaThreshold);
}

std::size_t SqrScratch(std::size_t n) {
  return Detail::SqrScratchWith(n, Detail::KaratsubaSqrThreshold);
}

void Sqr(Limb* r, const Limb* a, std::size_t n, Limb* scratch) {
  assert(n >= 1);
  assert(r + 2 * n <= a || a + n <= r);
  Detail::SqrWith(r, a, n, scratch, Detail::KaratsubaSqrThreshold);
}

}  // namespace BigArith::Limbs
