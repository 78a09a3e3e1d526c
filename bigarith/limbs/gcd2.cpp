// The greatest common divisor of numbers of at most two limbs, by the binary
// method in registers: a subtraction and a shift a step, no hardware
// division in the loop and no working arrays. Each step takes the smaller
// of the two odd numbers and the odd part of their difference; written
// without a branch on which is the smaller, a step is a few instructions
// long and the processor has nothing to mispredict.
#include <bit>
#include <cassert>

#include "bigarith/limbs.h"
#include "bigarith/limbs/gcd.h"
#include "bigarith/wordloops.h"

namespace BigArith::Limbs {

namespace {

using Detail::UInt128;

// A step's choice for a != b with d = a - b: b := min(a, b), and returns
// |a - b|. On conditional moves: compilers turn the choice into a branch,
// which mispredicts half the time.
inline Limb TakeSmaller(Limb a, Limb& b, Limb d) {
  Limb e = b;
#if defined(__x86_64__)
  __asm__(
      "subq %[a], %[e]\n\t"     // e = b - a, a borrow when b < a
      "cmovaeq %[a], %[b]\n\t"  // none: a is the smaller
      "cmovbq %[d], %[e]"       // one: the distance is a - b
      : [e] "+&r"(e), [b] "+r"(b)
      : [a] "r"(a), [d] "r"(d)
      : "cc");
#else
  const bool Below = a < b;
  e = Below ? e - a : d;
  b = Below ? a : b;
#endif
  return e;
}

// The same on two limbs.
inline UInt128 TakeSmaller(UInt128 a, UInt128& b, UInt128 d) {
#if defined(__x86_64__)
  Limb eLo = static_cast<Limb>(b), eHi = static_cast<Limb>(b >> 64), bLo = eLo, bHi = eHi;
  __asm__(
      "subq %[aLo], %[eLo]\n\t"
      "sbbq %[aHi], %[eHi]\n\t"
      "cmovaeq %[aLo], %[bLo]\n\t"
      "cmovaeq %[aHi], %[bHi]\n\t"
      "cmovbq %[dLo], %[eLo]\n\t"
      "cmovbq %[dHi], %[eHi]"
      : [eLo] "+&r"(eLo), [eHi] "+&r"(eHi), [bLo] "+r"(bLo), [bHi] "+r"(bHi)
      : [aLo] "r"(static_cast<Limb>(a)), [aHi] "r"(static_cast<Limb>(a >> 64)),
        [dLo] "r"(static_cast<Limb>(d)), [dHi] "r"(static_cast<Limb>(d >> 64))
      : "cc");
  b = static_cast<UInt128>(bHi) << 64 | bLo;
  return static_cast<UInt128>(eHi) << 64 | eLo;
#else
  const bool Below = a < b;
  const UInt128 e = Below ? b - a : d;
  b = Below ? a : b;
  return e;
#endif
}

// gcd(a, b) for odd a and b.
inline Limb OddGcd(Limb a, Limb b) {
  for (;;) {
    const Limb d = a - b;
    if (d == 0) return a;
    // a - b and b - a have the same trailing zeros.
    const unsigned s = static_cast<unsigned>(std::countr_zero(d));
    a = TakeSmaller(a, b, d) >> s;
  }
}

// The trailing zeros of x != 0.
inline unsigned TrailingZeros(UInt128 x) {
  const Limb Lo = static_cast<Limb>(x);
  return Lo != 0 ? static_cast<unsigned>(std::countr_zero(Lo))
                 : 64 + static_cast<unsigned>(std::countr_zero(static_cast<Limb>(x >> 64)));
}

}  // namespace

Limb GcdOfLimbs(Limb a, Limb b) {
  if (a == 0) return b;
  const int Twos = std::countr_zero(a | b);
  return OddGcd(a >> std::countr_zero(a), b >> std::countr_zero(b)) << Twos;
}

std::size_t Gcd2(Limb* g, const Limb* x, const Limb* y) {
  assert((x[0] | x[1]) != 0 && (y[0] | y[1]) != 0);
  const Limb x0 = x[0], x1 = x[1], y0 = y[0], y1 = y[1];
  if ((x1 | y1) == 0) {
    g[0] = GcdOfLimbs(x0, y0);
    g[1] = 0;
    return 1;
  }
  if (x1 == 0 || y1 == 0) {
    // One limb against two: the one is the larger's remainder's divisor,
    // in two divisions instead of a step a bit.
    const Limb d = x1 == 0 ? x0 : y0, h = x1 == 0 ? y1 : x1, l = x1 == 0 ? y0 : x0;
    Limb r = 0;
    Detail::Div2By1(h % d, l, d, r);
    g[0] = GcdOfLimbs(r, d);
    g[1] = 0;
    return 1;
  }
  UInt128 u = static_cast<UInt128>(x1) << 64 | x0, v = static_cast<UInt128>(y1) << 64 | y0;
  const unsigned Twos = TrailingZeros(u | v);
  u >>= TrailingZeros(u);
  v >>= TrailingZeros(v);
  // Two-limb steps while either is two limbs long; each takes at least one
  // bit off the larger, so the rest is soon a one-limb loop.
  while (((u | v) >> 64) != 0) {
    const UInt128 d = u - v;
    if (d == 0) break;
    const unsigned s = TrailingZeros(d);
    u = TakeSmaller(u, v, d) >> s;
  }
  // u == v here when the loop broke off (its odd part has two limbs), so
  // the one-limb loop is not entered for it.
  const UInt128 G = (((u | v) >> 64) != 0
                         ? u
                         : static_cast<UInt128>(OddGcd(static_cast<Limb>(u), static_cast<Limb>(v))))
                    << Twos;
  g[0] = static_cast<Limb>(G);
  g[1] = static_cast<Limb>(G >> 64);
  return g[1] != 0 ? 2 : 1;
}

}  // namespace BigArith::Limbs
