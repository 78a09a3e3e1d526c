// Multiplication and squaring of limb arrays: schoolbook below a threshold,
// Karatsuba above it, Toom-3 above a second one.
//
// Karatsuba, with a = a1 B^h + a0 and b = b1 B^h + b0 (B = 2^64):
//   a b = z2 B^2h + (z0 + z2 - (a0 - a1)(b0 - b1)) B^h + z0,
//   z0 = a0 b0, z2 = a1 b1,
// three products of half the size instead of four. The differences are
// taken as magnitudes with a sign, so nothing carries out of h limbs. An
// operand less than half as long as the other is cut into pieces of its
// length, each multiplied on its own.
//
// Toom-3, with a = a2 x^2 + a1 x + a0 at x = B^k (and b likewise), takes the
// product c(x) = c4 x^4 + ... + c0 from its values at 0, 1, -1, 2 and
// infinity: five products of a third of the size instead of nine.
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

// e[0..k] := a0 + a1 + a2, the pieces of a at 1 (a0, a1 of k limbs, a2 of s).
void EvalAtOne(Limb* e, const Limb* a, std::size_t k, std::size_t s) {
  e[k] = Add(e, a, k, a + 2 * k, s);
  e[k] += AddN(e, e, a + k, k);
}

// e[0..k] := |a0 - a1 + a2|; true when a0 - a1 + a2 < 0.
bool EvalAtMinusOne(Limb* e, const Limb* a, std::size_t k, std::size_t s) {
  e[k] = Add(e, a, k, a + 2 * k, s);
  return AbsDiff(e, e, k + 1, a + k, k);
}

// e[0..k] := a0 + 2 a1 + 4 a2 (less than 7 B^k), as 2 (2 a2 + a1) + a0.
void EvalAtTwo(Limb* e, const Limb* a, std::size_t k, std::size_t s) {
  e[s] = LShift(e, a + 2 * k, s, 1);
  std::fill(e + s + 1, e + k + 1, Limb{0});
  [[maybe_unused]] Limb out = Add(e, e, k + 1, a + k, k);
  out |= LShift(e, e, k + 1, 1);
  out |= Add(e, e, k + 1, a, k);
  assert(out == 0);
}

// The Toom-3 product from its values: r[0..2k-1] holds c0 = v0 and
// r[4k..rn-1] holds c4 = vinf; v1, vm (|v(-1)|, v(-1) < 0 when neg) and v2
// are 2k + 2 limbs each, below B^(2k+1). Writes c1 B^k + c2 B^2k + c3 B^3k
// into r and leaves working values in v1, vm and v2. Every step's result
// is a sum of the coefficients with positive weights, so none goes below 0:
//   v2 := (v2 - v(-1)) / 3 = c1 + c2 + 3 c3 + 5 c4
//   vm := (v1 - v(-1)) / 2 = c1 + c3
//   v1 := v1 - c0          = c1 + c2 + c3 + c4
//   v2 := (v2 - v1) / 2    = c3 + 2 c4
//   v1 := v1 - vm - c4     = c2
//   v2 := v2 - 2 c4        = c3
//   vm := vm - v2          = c1
void Toom3Interpolate(Limb* r, std::size_t rn, std::size_t k, Limb* v1, Limb* vm, bool neg,
                      Limb* v2) {
  const std::size_t n = 2 * k + 1;
  const Limb* vinf = r + 4 * k;
  const std::size_t infn = rn - 4 * k;
  assert(v1[n] == 0 && vm[n] == 0 && v2[n] == 0);
  [[maybe_unused]] Limb out = neg ? AddN(v2, v2, vm, n) : SubN(v2, v2, vm, n);
  DivExact3(v2, v2, n);
  out |= neg ? AddN(vm, v1, vm, n) : SubN(vm, v1, vm, n);
  RShift(vm, vm, n, 1);
  out |= Sub(v1, v1, n, r, 2 * k);
  out |= SubN(v2, v2, v1, n);
  RShift(v2, v2, n, 1);
  out |= SubN(v1, v1, vm, n);
  out |= Sub(v1, v1, n, vinf, infn);
  out |= Sub(v2, v2, n, vinf, infn);
  out |= Sub(v2, v2, n, vinf, infn);
  out |= SubN(vm, vm, v2, n);
  assert(out == 0);
  std::fill(r + 2 * k, r + 4 * k, Limb{0});
  AddMiddle(r, rn, k, vm, n);
  AddMiddle(r, rn, 2 * k, v1, n);
  AddMiddle(r, rn, 3 * k, v2, n);
}

}  // namespace

void DivExact3(Limb* r, const Limb* a, std::size_t n) {
  // q = (a[i] - c) / 3 mod 2^64 through the inverse of 3; the high limb of
  // 3 q and the borrow are what the next limb owes.
  constexpr Limb Inverse = 0xAAAAAAAAAAAAAAABu;  // 3 Inverse = 1 mod 2^64
  Limb c = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Limb x = a[i] - c;
    c = x > a[i];
    const Limb q = x * Inverse;
    r[i] = q;
    c += static_cast<Limb>((static_cast<UInt128>(q) * 3) >> 64);
  }
  assert(c == 0);
}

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

std::size_t MulScratchWith(std::size_t an, std::size_t bn, std::size_t threshold,
                           std::size_t toom) {
  if (bn < threshold) return 0;
  const std::size_t k = (an + 2) / 3;
  if (bn >= toom && bn > 2 * k) {
    return 8 * k + 8 +
           std::max({MulScratchWith(k + 1, k + 1, threshold, toom),
                     MulScratchWith(k, k, threshold, toom),
                     MulScratchWith(an - 2 * k, bn - 2 * k, threshold, toom)});
  }
  const std::size_t h = (an + 1) / 2;
  if (bn <= h) {
    const std::size_t last = an % bn;
    return 2 * bn + std::max(MulScratchWith(bn, bn, threshold, toom),
                             last != 0 ? MulScratchWith(bn, last, threshold, toom) : 0);
  }
  return 6 * h + 1 +
         std::max(MulScratchWith(h, h, threshold, toom),
                  MulScratchWith(an - h, bn - h, threshold, toom));
}

// Toom-3 for an >= bn > 2k, k = ceil(an / 3); scratch as MulScratchWith.
static void Toom3Mul(Limb* r, const Limb* a, std::size_t an, const Limb* b, std::size_t bn, Limb* s,
                     std::size_t threshold, std::size_t toom) {
  const std::size_t k = (an + 2) / 3;
  const std::size_t sa = an - 2 * k, sb = bn - 2 * k;  // 1 <= sb <= sa <= k
  Limb* ea = s;
  Limb* eb = s + k + 1;
  Limb* v1 = s + 2 * k + 2;
  Limb* vm = v1 + 2 * k + 2;
  Limb* v2 = vm + 2 * k + 2;
  Limb* rest = v2 + 2 * k + 2;
  MulWith(r, a, k, b, k, rest, threshold, toom);                            // c0
  MulWith(r + 4 * k, a + 2 * k, sa, b + 2 * k, sb, rest, threshold, toom);  // c4
  EvalAtOne(ea, a, k, sa);
  EvalAtOne(eb, b, k, sb);
  MulWith(v1, ea, k + 1, eb, k + 1, rest, threshold, toom);
  const bool neg = EvalAtMinusOne(ea, a, k, sa) != EvalAtMinusOne(eb, b, k, sb);
  MulWith(vm, ea, k + 1, eb, k + 1, rest, threshold, toom);
  EvalAtTwo(ea, a, k, sa);
  EvalAtTwo(eb, b, k, sb);
  MulWith(v2, ea, k + 1, eb, k + 1, rest, threshold, toom);
  Toom3Interpolate(r, an + bn, k, v1, vm, neg, v2);
}

void MulWith(Limb* r, const Limb* a, std::size_t an, const Limb* b, std::size_t bn, Limb* s,
             std::size_t threshold, std::size_t toom) {
  assert(an >= bn && bn >= 1 && threshold >= 2 && toom >= 3);
  if (bn < threshold) return MulBasecase(r, a, an, b, bn);
  if (bn >= toom && bn > 2 * ((an + 2) / 3)) return Toom3Mul(r, a, an, b, bn, s, threshold, toom);
  const std::size_t h = (an + 1) / 2;
  if (bn <= h) {
    // Unbalanced: a in pieces of bn limbs, each product added in at its place.
    Limb* t = s;
    MulWith(r, a, bn, b, bn, s + 2 * bn, threshold, toom);
    for (std::size_t off = bn; off < an; off += bn) {
      const std::size_t len = std::min(bn, an - off);
      if (len == bn) {
        MulWith(t, a + off, bn, b, bn, s + 2 * bn, threshold, toom);
      } else {
        MulWith(t, b, bn, a + off, len, s + 2 * bn, threshold, toom);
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
  MulWith(m, da, h, db, h, rest, threshold, toom);
  MulWith(r, a, h, b, h, rest, threshold, toom);                            // z0
  MulWith(r + 2 * h, a + h, an - h, b + h, bn - h, rest, threshold, toom);  // z2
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

std::size_t SqrScratchWith(std::size_t n, std::size_t threshold, std::size_t toom) {
  if (n < threshold) return 0;
  const std::size_t k = (n + 2) / 3;
  if (n >= toom && n > 2 * k) {
    return 7 * k + 7 +
           std::max({SqrScratchWith(k + 1, threshold, toom), SqrScratchWith(k, threshold, toom),
                     SqrScratchWith(n - 2 * k, threshold, toom)});
  }
  const std::size_t h = (n + 1) / 2;
  return 5 * h + 1 +
         std::max(SqrScratchWith(h, threshold, toom), SqrScratchWith(n - h, threshold, toom));
}

// Toom-3 squaring for n > 2k, k = ceil(n / 3); scratch as SqrScratchWith.
static void Toom3Sqr(Limb* r, const Limb* a, std::size_t n, Limb* s, std::size_t threshold,
                     std::size_t toom) {
  const std::size_t k = (n + 2) / 3;
  const std::size_t sa = n - 2 * k;
  Limb* e = s;
  Limb* v1 = s + k + 1;
  Limb* vm = v1 + 2 * k + 2;
  Limb* v2 = vm + 2 * k + 2;
  Limb* rest = v2 + 2 * k + 2;
  SqrWith(r, a, k, rest, threshold, toom);
  SqrWith(r + 4 * k, a + 2 * k, sa, rest, threshold, toom);
  EvalAtOne(e, a, k, sa);
  SqrWith(v1, e, k + 1, rest, threshold, toom);
  EvalAtMinusOne(e, a, k, sa);
  SqrWith(vm, e, k + 1, rest, threshold, toom);
  EvalAtTwo(e, a, k, sa);
  SqrWith(v2, e, k + 1, rest, threshold, toom);
  Toom3Interpolate(r, 2 * n, k, v1, vm, false, v2);
}

void SqrWith(Limb* r, const Limb* a, std::size_t n, Limb* s, std::size_t threshold,
             std::size_t toom) {
  assert(n >= 1 && threshold >= 2 && toom >= 3);
  if (n < threshold) return SqrBasecase(r, a, n);
  if (n >= toom && n > 2 * ((n + 2) / 3)) return Toom3Sqr(r, a, n, s, threshold, toom);
  // (a1 B^h + a0)^2 = z2 B^2h + (z0 + z2 - (a0 - a1)^2) B^h + z0.
  const std::size_t h = (n + 1) / 2;
  Limb* d = s;
  Limb* m = s + h;
  Limb* t = s + 3 * h;
  Limb* rest = s + 5 * h + 1;
  AbsDiff(d, a, h, a + h, n - h);
  SqrWith(m, d, h, rest, threshold, toom);
  SqrWith(r, a, h, rest, threshold, toom);
  SqrWith(r + 2 * h, a + h, n - h, rest, threshold, toom);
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
