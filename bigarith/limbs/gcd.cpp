// The greatest common divisor on 64-bit limbs: Euclid's remainder sequence
// taken many quotients at a time by Lehmer's method. The quotients are
// worked out on the top 64 bits of both numbers, together with the matrix
// that maps the pair to the pair so many steps on; the matrix is then
// applied to the whole numbers in one pass, for two such steps at a time
// where the numbers are long enough. Jebelean's condition stops each
// batch while its quotients are certain to be the whole numbers' own, so
// every pair the loop meets is a pair of Euclid's sequence, and the result
// is its last non-zero remainder exactly.
#include "bigarith/limbs/gcd.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <utility>

#include "bigarith/limbs/hgcd.h"
#include "bigarith/limbs/mul.h"
#include "bigarith/wordloops.h"

namespace BigArith::Limbs {

namespace {

using Detail::UInt128;
__extension__ typedef __int128 Int128;

// (x, y) := s (u0 x - v0 y, v1 y - u1 x) on n limbs, in place, s = -1 when
// odd, +1 otherwise; both results are known to be non-negative and below
// 2^(64 n). The entries are below 2^63, so each limb's sum fits 128 signed
// bits.
#if defined(__x86_64__)
// One limb of ApplyMulx at byte offset OFF from the index: r1 = a x - b y
// into O1 and r2 = c y - d x into O2 (x and y, or y and x), as the
// unsigned sums a x + b ~y and c y + d ~x (~ the limb's complement) with
// the carries CIN1 and CIN2 in, whose high limbs (the carries out) go to
// COUT1 and COUT2. Over n limbs, ~y = 2^(64 n) - 1 - y, so
// a x + b ~y + b = a x - b y + b 2^(64 n): with b and d as the first carries
// in, the n limbs are the differences', and the last carries out are b and
// d again. Every limb's sum stays below 2^128 (a, b < 2^63), so each carry
// is one limb, with no sign.
// clang-format off
#define BIGARITH_APPLY_LIMB(OFF, O1, O2, CIN1, CIN2, COUT1, COUT2) \
  "movq " OFF "(%[x],%[i],8), %%rdx\n\t"                           \
  "mulxq %[a], %[l1], %[" COUT1 "]\n\t"                            \
  "notq %%rdx\n\t"                                                 \
  "mulxq %[d], %[l2], %[h2]\n\t"                                   \
  "movq " OFF "(%[y],%[i],8), %%rdx\n\t"                           \
  "mulxq %[c], %[l3], %[" COUT2 "]\n\t"                            \
  "addq %[l2], %[l3]\n\t"                                          \
  "adcq %[h2], %[" COUT2 "]\n\t"                                   \
  "notq %%rdx\n\t"                                                 \
  "mulxq %[b], %[l2], %[h2]\n\t"                                   \
  "addq %[l2], %[l1]\n\t"                                          \
  "adcq %[h2], %[" COUT1 "]\n\t"                                   \
  "addq %[" CIN1 "], %[l1]\n\t"                                    \
  "adcq $0, %[" COUT1 "]\n\t"                                      \
  "addq %[" CIN2 "], %[l3]\n\t"                                    \
  "adcq $0, %[" COUT2 "]\n\t"                                      \
  "movq %[l1], " OFF "(%[" O1 "],%[i],8)\n\t"                      \
  "movq %[l3], " OFF "(%[" O2 "],%[i],8)\n\t"

// The operands: the index i runs from -n up to 0 over pointers to the ends
// of x and y.
#define BIGARITH_APPLY_OPERANDS                                                           \
  : [l1] "=&r"(l1), [l2] "=&r"(l2), [h2] "=&r"(h2), [l3] "=&r"(l3), [c1] "+r"(c1),        \
    [c2] "+r"(c2), [h1] "+r"(h1), [h3] "+r"(h3), [i] "+r"(i)                              \
  : [x] "r"(x + n), [y] "r"(y + n), [a] "m"(a), [b] "m"(b), [c] "m"(c), [d] "m"(d)        \
  : "rdx", "cc", "memory"

// The first limb alone, its carries out into c1 and c2 again.
#define BIGARITH_APPLY_FIRST(O1, O2)                                    \
  __asm__ volatile(BIGARITH_APPLY_LIMB("0", O1, O2, "c1", "c2", "h1", "h3") \
                   "movq %[h1], %[c1]\n\t"                              \
                   "movq %[h3], %[c2]\n\t"                              \
                   "incq %[i]"                                          \
                   BIGARITH_APPLY_OPERANDS)

// Two limbs a round up to the end, the carries passing from c1 and c2 to
// h1 and h3 and back.
#define BIGARITH_APPLY_PAIRS(O1, O2)                                    \
  __asm__ volatile("1:\n\t"                                             \
                   BIGARITH_APPLY_LIMB("0", O1, O2, "c1", "c2", "h1", "h3") \
                   BIGARITH_APPLY_LIMB("8", O1, O2, "h1", "h3", "c1", "c2") \
                   "addq $2, %[i]\n\t"                                  \
                   "jnz 1b"                                             \
                   BIGARITH_APPLY_OPERANDS)
// clang-format on

// Apply on mulx, for processors that have it (HasMulx): r1 = a x - b y
// and r2 = c y - d x for n >= 1 limbs, r1 into x and r2 into y, or the
// other way round for Swap. Two limbs a round with no moves of the
// carries: 18 instructions a limb against 25 for signed sums with a move of
// each carry, 5.3 against 6.1 cycles a limb at 26 limbs (a pass repeated on
// one pair) and 4 % less time for the 5000-digit gcd, 7 % at 20,000.
template <bool Swap>
void ApplyMulx(Limb* x, Limb* y, std::size_t n, Limb a, Limb b, Limb c, Limb d) {
  Limb l1, l2, h2, l3, c1 = b, c2 = d, h1 = 0, h3 = 0;
  auto i = -static_cast<std::ptrdiff_t>(n);
  if (n % 2 != 0) {
    if constexpr (Swap) {
      BIGARITH_APPLY_FIRST("y", "x");
    } else {
      BIGARITH_APPLY_FIRST("x", "y");
    }
  }
  if (i != 0) {
    if constexpr (Swap) {
      BIGARITH_APPLY_PAIRS("y", "x");
    } else {
      BIGARITH_APPLY_PAIRS("x", "y");
    }
  }
  assert(c1 == b && c2 == d);
}
#undef BIGARITH_APPLY_PAIRS
#undef BIGARITH_APPLY_FIRST
#undef BIGARITH_APPLY_OPERANDS
#undef BIGARITH_APPLY_LIMB
#endif

// mulx: the processor HasMulx. Inline in Gcd's loop, as it was before
// ApplyLehmer called it too: out of line it took 19194 instructions instead
// of 18180 at 255 digits.
[[gnu::always_inline]] inline void Apply(Limb* x, Limb* y, std::size_t n, const LehmerMatrix& m,
                                         bool odd, [[maybe_unused]] bool mulx) {
#if defined(__x86_64__)
  if (mulx) {
    // Odd: x := v0 y - u0 x and y := u1 x - v1 y.
    if (odd)
      ApplyMulx<true>(x, y, n, m.u1, m.v1, m.v0, m.u0);
    else
      ApplyMulx<false>(x, y, n, m.u0, m.v0, m.v1, m.u1);
    return;
  }
#endif
  Int128 cx = 0, cy = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Limb xi = x[i], yi = y[i];
    const Int128 px = static_cast<Int128>(static_cast<UInt128>(m.u0) * xi) -
                      static_cast<Int128>(static_cast<UInt128>(m.v0) * yi);
    const Int128 py = static_cast<Int128>(static_cast<UInt128>(m.v1) * yi) -
                      static_cast<Int128>(static_cast<UInt128>(m.u1) * xi);
    cx += odd ? -px : px;
    cy += odd ? -py : py;
    x[i] = static_cast<Limb>(cx);
    y[i] = static_cast<Limb>(cy);
    cx >>= 64;
    cy >>= 64;
  }
  assert(cx == 0 && cy == 0);
}

// The layer's Normalized, inline for the loop below: a call of it after each
// pass took 19492 instead of 18152 instructions at 255 digits, 126045
// instead of 119503 at 1000.
std::size_t Trim(const Limb* x, std::size_t n) {
  while (n > 0 && x[n - 1] == 0)
    --n;
  return n;
}

// The state of the Lehmer step: the pair (a, b) = (a_i-1, a_i) and the
// magnitudes of their cofactors.
struct Cosequence {
  Limb a, b, ua, va, ub, vb;
};

// Takes quotient i when it is certain; Odd: i is odd. Only the first may
// find a below b (a quotient of 0): every remainder taken is below its
// divisor. Subtract: a quotient of 1 or 2 by subtraction and a branch on
// it, the others by division; otherwise every quotient by division, which
// costs a division's latency but never a mispredicted branch: Euclid's
// quotients are 1 or 2 for 58 % of random pairs' steps, too unpredictable
// to branch on, but all 1 on Fibonacci pairs, where subtraction is the
// faster (see Gcd).
template <bool Odd, bool Subtract, bool First = false>
inline bool TakeQuotient(Cosequence& c) {
  Limb r, nu, nv;
  const Limb d = c.a - c.b;
  const bool Above = !First || c.a >= c.b;
  if (Subtract && Above && d < c.b) {  // a quotient of 1, the commonest
    r = d;
    nu = c.ua + c.ub;
    nv = c.va + c.vb;
  } else if (Subtract && Above && d - c.b < c.b) {  // 2, the next commonest
    r = d - c.b;
    nu = c.ua + 2 * c.ub;
    nv = c.va + 2 * c.vb;
  } else {
    const Limb q = c.a / c.b;
    r = c.a % c.b;
    nu = c.ua + q * c.ub;
    nv = c.va + q * c.vb;
  }
  if (Odd ? r < nv || c.b - r < c.ub + nu : r < nu || c.b - r < c.vb + nv) return false;
  c = {c.b, r, c.ub, c.vb, nu, nv};
  return true;
}

// The single step, each quotient as TakeQuotient<.., Subtract> takes it.
template <bool Subtract>
unsigned Step(Limb a, Limb b, LehmerMatrix& m) {
  // a_i = |u_i| a_0 - |v_i| b_0 for even i, |v_i| b_0 - |u_i| a_0 for odd i.
  // With the top bits standing for the numbers, the true remainder A_i lies
  // within 2^h times a cofactor of 2^h a_i, below by the one subtracted.
  // So quotient i, which takes the pair (a_i-1, a_i) to (a_i, a_i+1), is
  // the numbers' own when A_i+1 cannot be negative, a_i+1 >= the subtracted
  // cofactor of i+1, and A_i - A_i+1 cannot be, a_i - a_i+1 >= the sum of
  // the other cofactor's magnitudes at i and i+1. Both bounds are at least
  // 1 once a quotient is taken, so no remainder taken is 0.
  if (b == 0) return 0;
  Cosequence c{a, b, 1, 0, 0, 1};
  if (!TakeQuotient<true, Subtract, true>(c)) return 0;
  unsigned k = 1;
  for (;;) {
    if (!TakeQuotient<false, Subtract>(c)) break;
    if (!TakeQuotient<true, Subtract>(c)) {
      k += 1;
      break;
    }
    if (!TakeQuotient<false, Subtract>(c)) {
      k += 2;
      break;
    }
    if (!TakeQuotient<true, Subtract>(c)) {
      k += 3;
      break;
    }
    k += 4;
  }
  m = {c.ua, c.va, c.ub, c.vb};
  return k;
}

// Whether bits read from bit h >= 64 of a window up are certain to be
// those of the window plus any d with |d| <= 2^32, given the 64 bits below
// them: when these are neither below 2^32 nor above 2^64 - 2^32, the
// window's bits below h are at least 2^32 2^(h - 64) from a carry into bit
// h and from a borrow out of it, and adding d makes neither.
inline bool Certain(Limb below) {
  return below >> 32 != 0 && ~below >> 32 != 0;
}

}  // namespace

bool TopBitsAfter(const Limb* x, const Limb* y, std::size_t n, const LehmerMatrix& m, bool odd,
                  Limb& a, Limb& b) {
  assert(n >= 4);
  // The top four limbs of s (u0 x - v0 y) and s (v1 y - u1 x), with no
  // carry from below. The limbs below add s (u0 x_lo - v0 y_lo) /
  // 2^(64 (n - 4)) to the first, which lies within max(u0, v0) <= 2^32 of
  // zero, and likewise to the second: the windows are the results' top
  // limbs to within 2^32. Each is p a - q b for p, q = x, y or y, x, worked
  // out as ApplyMulx does, as p a + ~q b + b modulo 2^256.
  const Limb* px = odd ? y : x;
  const Limb* qx = odd ? x : y;
  const Limb ax = odd ? m.v0 : m.u0, bx = odd ? m.u0 : m.v0;
  const Limb ay = odd ? m.u1 : m.v1, by = odd ? m.v1 : m.u1;
  Limb wx[4], wy[4];
  UInt128 cx = bx, cy = by;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::size_t j = n - 4 + i;
    cx += static_cast<UInt128>(px[j]) * ax + static_cast<UInt128>(~qx[j]) * bx;
    cy += static_cast<UInt128>(qx[j]) * ay + static_cast<UInt128>(~px[j]) * by;
    wx[i] = static_cast<Limb>(cx);
    wy[i] = static_cast<Limb>(cy);
    cx >>= 64;
    cy >>= 64;
  }
  // x's window lies in [2^159, 2^256): x' >= x / 2^33 (x = v1 x' + v0 y'
  // with y' < x'), at least 2^159 there, and x' is y (one quotient: its
  // window has no error) or at most x / 2. y''s window is below 2^32 only
  // where y' is within 2^32 of zero there, and is then refused as
  // uncertain below: as four limbs it is all ones (or zeros) above bit 32.
  assert(wx[3] != 0 || wx[2] >> 31 != 0);
  // The 64 bits of w from limb i's bit 63 - s down, for x''s top limb t
  // and top bit 63 - s in it.
  const std::size_t t = wx[3] != 0 ? 3 : 2;
  const int s = std::countl_zero(wx[t]);
  const auto bits = [s](const Limb* w, std::size_t i) {
    return w[i] << s | (w[i - 1] >> 1) >> (63 - s);
  };
  a = bits(wx, t);
  b = bits(wy, t);
  return Certain(bits(wx, t - 1)) && Certain(bits(wy, t - 1));
}

bool ComposeLehmer(const LehmerMatrix& first, const LehmerMatrix& second, LehmerMatrix& m) {
  // As signed matrices, s [[u0, -v0], [-u1, v1]]; the product's entries
  // keep the pattern of signs, so the magnitudes are sums of products.
  const auto dot = [](Limb p, Limb q, Limb r, Limb t) {
    return static_cast<UInt128>(p) * q + static_cast<UInt128>(r) * t;
  };
  const UInt128 u0 = dot(second.u0, first.u0, second.v0, first.u1);
  const UInt128 v0 = dot(second.u0, first.v0, second.v0, first.v1);
  const UInt128 u1 = dot(second.u1, first.u0, second.v1, first.u1);
  const UInt128 v1 = dot(second.u1, first.v0, second.v1, first.v1);
  if ((u0 | v0 | u1 | v1) >> 63 != 0) return false;
  m = {static_cast<Limb>(u0), static_cast<Limb>(v0), static_cast<Limb>(u1), static_cast<Limb>(v1)};
  return true;
}

void CombineColumns(Limb* x, Limb* y, std::size_t n, Limb a, Limb b, Limb c, Limb d) {
  assert(std::max({a, b, c, d}) >> 63 == 0);
  UInt128 tx = 0, ty = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Limb xi = x[i], yi = y[i];
    tx += static_cast<UInt128>(a) * xi + static_cast<UInt128>(b) * yi;
    ty += static_cast<UInt128>(c) * xi + static_cast<UInt128>(d) * yi;
    x[i] = static_cast<Limb>(tx);
    y[i] = static_cast<Limb>(ty);
    tx >>= 64;
    ty >>= 64;
  }
  x[n] = static_cast<Limb>(tx);
  y[n] = static_cast<Limb>(ty);
}

void ApplyLehmer(Limb* x, Limb* y, std::size_t n, const LehmerMatrix& m, bool odd) {
#if defined(__x86_64__)
  Apply(x, y, n, m, odd, Detail::HasMulx());
#else
  Apply(x, y, n, m, odd, false);
#endif
}

unsigned LehmerStep(Limb a, Limb b, LehmerMatrix& m, bool subtract) {
  return subtract ? Step<true>(a, b, m) : Step<false>(a, b, m);
}

Limb* Gcd(Limb* x, std::size_t xn, Limb* y, std::size_t yn, std::size_t& len) {
  assert(yn >= 1 && xn >= 1 && x[xn - 1] != 0 && y[yn - 1] != 0);
#if defined(__x86_64__)
  const bool mulx = Detail::HasMulx();
#else
  const bool mulx = false;
#endif
  // Whether the steps take small quotients by subtraction (see
  // TakeQuotient): when the last step took as many quotients as only long
  // runs of 1s give (random pairs give 17 or so, Fibonacci pairs 46).
  bool subtract = false;
  for (;;) {
    if (yn >= Detail::HalfGcdThreshold) {
      if (const std::size_t n = Detail::HalfGcdReduce(x, xn, y, yn); n != 0) {
        xn = Normalized(x, n);
        yn = Normalized(y, n);
        continue;
      }
    }
    if (yn == 1) {
      // One limb left in the divisor: the rest fits a register.
      y[0] = GcdOfLimbs(xn == 1 ? x[0] % y[0] : DivRem1(nullptr, x, xn, y[0]), y[0]);
      len = 1;
      return y;
    }
    if (xn < yn || (xn == yn && x[xn - 1] < y[yn - 1])) {
      // x is below y and is its own remainder.
      std::swap(x, y);
      std::swap(xn, yn);
      continue;
    }
    LehmerMatrix m;
    unsigned k = 0;
    if (xn <= yn + 1) {
      // One step on the top bits, or two from PairedStepFrom limbs on.
      unsigned last = 0;
      k = LehmerPass(x, xn, y, yn, m, subtract, last);
      subtract = last >= 30;
    }
    if (k == 0) {
      // The first quotient is too large (or too uncertain) for the top bits:
      // one step of long division.
      xn = DivRem(nullptr, x, xn, y, yn);
      std::swap(x, y);
      std::swap(xn, yn);
      if (yn == 0) break;
      continue;
    }
    for (std::size_t i = yn; i < xn; ++i)
      y[i] = 0;
    Apply(x, y, xn, m, k % 2 != 0, mulx);
    yn = Trim(y, xn);
    xn = Trim(x, xn);
    // The step's bounds keep the remainder it ends on above zero.
    assert(yn != 0);
  }
  len = xn;
  return x;
}

}  // namespace BigArith::Limbs
