// The greatest common divisor on 64-bit limbs: Euclid's remainder sequence
// taken many quotients at a time by Lehmer's method. The quotients are
// worked out on the top 64 bits of both numbers, together with the matrix
// that maps the pair to the pair so many steps on; the matrix is then
// applied to the whole numbers in one pass. Jebelean's condition stops each
// batch while its quotients are certain to be the whole numbers' own, so
// every pair the loop meets is a pair of Euclid's sequence, and the result
// is its last non-zero remainder exactly.
#include "bigarith/limbs/gcd.h"

#include <bit>
#include <cassert>
#include <utility>

#include "bigarith/limbs/hgcd.h"
#include "bigarith/wordloops.h"

namespace BigArith::Limbs {

namespace {

using Detail::UInt128;
__extension__ typedef __int128 Int128;

// gcd(a, b) for b != 0, by the binary method: shifts and subtractions
// instead of a chain of hardware divisions, whose latency would bound it.
Limb GcdOfLimbs(Limb a, Limb b) {
  const int Twos = std::countr_zero(a | b);
  b >>= std::countr_zero(b);
  while (a != 0) {
    // b odd; a - b is even.
    a >>= std::countr_zero(a);
    if (a < b) std::swap(a, b);
    a -= b;
  }
  return b << Twos;
}

// Bits h to h+63 of the n limbs x (zero above them).
Limb BitsAt(const Limb* x, std::size_t n, std::size_t h) {
  const std::size_t i = h / 64;
  const unsigned s = h % 64;
  if (i >= n) return 0;
  const Limb lo = x[i] >> s;
  return s == 0 || i + 1 >= n ? lo : lo | x[i + 1] << (64 - s);
}

// (x, y) := s (u0 x - v0 y, v1 y - u1 x) on n limbs, in place, s = -1 when
// odd, +1 otherwise; both results are known to be non-negative and below
// 2^(64 n).
void Apply(Limb* x, Limb* y, std::size_t n, const LehmerMatrix& m, bool odd) {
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

// Takes quotient i when it is certain; Odd: i is odd.
template <bool Odd>
inline bool TakeQuotient(Cosequence& c) {
  Limb r, nu, nv;
  const Limb d = c.a - c.b;
  if (c.a >= c.b && d < c.b) {  // a quotient of 1, the commonest
    r = d;
    nu = c.ua + c.ub;
    nv = c.va + c.vb;
  } else if (c.a >= c.b && d - c.b < c.b) {  // 2, the next commonest, also without a division
    r = d - c.b;
    nu = c.ua + 2 * c.ub;
    nv = c.va + 2 * c.vb;
  } else {
    const Limb q = c.a / c.b;
    r = c.a - q * c.b;
    nu = c.ua + q * c.ub;
    nv = c.va + q * c.vb;
  }
  if (Odd ? r < nv || c.b - r < c.ub + nu : r < nu || c.b - r < c.vb + nv) return false;
  c = {c.b, r, c.ub, c.vb, nu, nv};
  return true;
}

}  // namespace

unsigned LehmerStep(Limb a, Limb b, LehmerMatrix& m) {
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
  unsigned k = 0;
  for (;;) {
    if (!TakeQuotient<true>(c)) break;
    ++k;
    if (!TakeQuotient<false>(c)) break;
    ++k;
  }
  if (k != 0) m = {c.ua, c.va, c.ub, c.vb};
  return k;
}

Limb* Gcd(Limb* x, std::size_t xn, Limb* y, std::size_t yn, std::size_t& len) {
  assert(yn >= 1 && xn >= 1 && x[xn - 1] != 0 && y[yn - 1] != 0);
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
      // The top 64 bits of x, and the bits of y beside them.
      const std::size_t h = 64 * xn - static_cast<std::size_t>(std::countl_zero(x[xn - 1])) - 64;
      k = LehmerStep(BitsAt(x, xn, h), BitsAt(y, yn, h), m);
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
    Apply(x, y, xn, m, k % 2 != 0);
    yn = Trim(y, xn);
    xn = Trim(x, xn);
    // The step's bounds keep the remainder it ends on above zero.
    assert(yn != 0);
  }
  len = xn;
  return x;
}

}  // namespace BigArith::Limbs
