// Long division and Euclid's remainder sequence on 64-bit limbs. Division is
// Knuth's Algorithm D (The Art of Computer Programming, vol. 2, 4.3.1), the
// divisor normalised by a shift, so that its top bit is set, rather than by
// a multiplication: quotient and remainder are unique, so any valid
// normalisation gives the same ones.
#include "bigarith/limbkernels.h"

#include <bit>
#include <cassert>
#include <utility>

#include "bigarith/wordloops.h"

namespace BigArith::Detail {

namespace {

using Limb = std::uint64_t;

// u[0..n-1] -= q * v[0..n-1]; returns what is to come off u[n]: the
// product's high limb and the subtraction's borrow together, at most q.
inline Limb SubMulLimbs(Limb* u, const Limb* v, std::size_t n, Limb q) {
  Limb carry = 0;
#pragma GCC unroll 4
  for (std::size_t i = 0; i < n; ++i) {
    const UInt128 p = static_cast<UInt128>(q) * v[i] + carry;
    Limb lo = static_cast<Limb>(p);
    Limb hi = static_cast<Limb>(p >> 64);
    Limb w;
    hi += __builtin_sub_overflow(u[i], lo, &w);
    u[i] = w;
    carry = hi;
  }
  return carry;
}

// u mod d for a one-limb d.
inline Limb ModLimb(const Limb* u, std::size_t n, Limb d) {
  Limb r = 0;
  for (std::size_t i = n; i-- > 0;)
    Div2By1(r, u[i], d, r);
  return r;
}

}  // namespace

std::size_t DivLimbs(Limb* u, std::size_t un, const Limb* v, std::size_t vn, Limb* q) {
  assert(vn >= 1 && un >= vn && v[vn - 1] != 0);
  if (vn == 1) {
    // Short division from the top.
    Limb r = 0;
    for (std::size_t i = un; i-- > 0;) {
      const Limb d = Div2By1(r, u[i], v[0], r);
      if (q != nullptr) q[i] = d;
    }
    u[0] = r;
    return r != 0 ? 1 : 0;
  }
  // D1. The trial digits come from the operands shifted left by s, so that
  // the divisor's top bit is set; the quotient digit does not depend on the
  // scaling, so only the few top limbs the estimate needs are shifted, and
  // the subtraction works on the operands as they are. u gains a zero limb
  // on top.
  const unsigned s = static_cast<unsigned>(std::countl_zero(v[vn - 1]));
  auto Shifted = [s](const Limb* x, std::size_t i) {
    return s == 0 ? x[i] : x[i] << s | (i == 0 ? 0 : x[i - 1] >> (64 - s));
  };
  u[un] = 0;
  const Limb v1 = Shifted(v, vn - 1), v2 = Shifted(v, vn - 2);

  // D2 to D7, one quotient digit at a time, from the top. At the head of
  // each pass u[j..j+vn] is below v times 2^64, so its shifted top limb is
  // at most v1.
  for (std::size_t j = un - vn + 1; j-- > 0;) {
    const Limb hi = Shifted(u, j + vn), lo = Shifted(u, j + vn - 1), next = Shifted(u, j + vn - 2);
    Limb q_hat, r_hat;
    bool r_hat_fits = true;  // r_hat below 2^64, so the test below means something
    if (hi < v1) {
      q_hat = Div2By1(hi, lo, v1, r_hat);
    } else {
      // hi == v1: the trial digit would not fit a limb; the largest does,
      // with the remainder of (hi, lo) - q_hat * v1, which is lo + v1.
      q_hat = ~Limb{0};
      r_hat = lo + v1;
      r_hat_fits = r_hat >= lo;
    }
    while (r_hat_fits &&
           static_cast<UInt128>(q_hat) * v2 > (static_cast<UInt128>(r_hat) << 64 | next)) {
      --q_hat;
      r_hat += v1;
      r_hat_fits = r_hat >= v1;
    }
    if (q != nullptr) q[j] = q_hat;
    if (q_hat == 0) continue;

    // D4. u[j..j+vn] -= q_hat * v.
    const Limb take = SubMulLimbs(u + j, v, vn, q_hat);
    const Limb top = u[j + vn];
    u[j + vn] = top - take;
    // D5, D6. The subtraction went below zero: q_hat was one too large.
    if (top < take) {
      if (q != nullptr) --q[j];
      Limb c = 0;
      for (std::size_t i = 0; i < vn; ++i) {
        const UInt128 t = static_cast<UInt128>(u[j + i]) + v[i] + c;
        u[j + i] = static_cast<Limb>(t);
        c = static_cast<Limb>(t >> 64);
      }
      u[j + vn] += c;
    }
  }

  std::size_t r = vn;
  while (r > 0 && u[r - 1] == 0)
    --r;
  return r;
}

Limb* EuclidLimbs(Limb* x, std::size_t xn, Limb* y, std::size_t yn, std::size_t& len) {
  assert(yn >= 1 && xn >= 1 && x[xn - 1] != 0 && y[yn - 1] != 0);
  while (yn != 0) {
    if (yn == 1) {
      // One limb left in the divisor: the rest of the sequence fits a register.
      Limb a = xn == 1 ? x[0] % y[0] : ModLimb(x, xn, y[0]);
      Limb b = y[0];
      while (a != 0) {
        const Limb r = b % a;
        b = a;
        a = r;
      }
      y[0] = b;
      len = 1;
      return y;
    }
    if (xn >= yn) xn = DivLimbs(x, xn, y, yn, nullptr);
    // Otherwise x is shorter than y and is its own remainder.
    std::swap(x, y);
    std::swap(xn, yn);
  }
  len = xn;
  return x;
}

void WordsToLimbs(const std::uint16_t* a, std::size_t n, Limb* l) {
  for (std::size_t i = 0; 4 * i < n; ++i)
    l[i] = LoadLimb(a, n, i);
}

std::uint16_t WordsInLimbs(const Limb* l, std::size_t count) {
  std::size_t m = 4 * count;
  while (m > 0 && (l[(m - 1) / 4] >> (16 * ((m - 1) % 4)) & 0xFFFF) == 0)
    --m;
  return static_cast<std::uint16_t>(m);
}

void LimbsToWords(const Limb* l, PWordArray b, std::uint16_t m) {
  for (std::size_t i = 0; 4 * i < m; ++i)
    StoreLimb(b, m, i, l[i]);
}

}  // namespace BigArith::Detail
