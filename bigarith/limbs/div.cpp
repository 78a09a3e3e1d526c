// Division of limb arrays: by one limb, and long division after Knuth's
// Algorithm D (The Art of Computer Programming, vol. 2, 4.3.1).
//
// The divisor is normalised by a shift, so that its top bit is set, rather
// than by a multiplication; quotient and remainder are unique, so any valid
// normalisation gives the same ones. Only the few top limbs the trial digit
// needs are shifted, on the fly; the subtraction works on the operands as
// they are.
//
// Why the trial digit is close: with the divisor's top limb v1 at least half
// the base, the digit q_hat from the top two limbs of the remainder divided
// by v1 is never too small and at most two too large (Knuth's Theorem B).
// The correction test with the divisor's second limb v2 takes off all but
// at most one of that excess, and leaves one only when the limbs below the
// top three tip the balance, for random operands with a probability of
// about 2 / 2^64: the subtraction then goes below zero and D6 adds the
// divisor back. With a two-limb divisor the test sees the whole divisor, so
// it is exact and D6 never runs.
#include <atomic>
#include <bit>
#include <cassert>

#include "bigarith/limbs.h"
#include "bigarith/limbs/branches.h"
#include "bigarith/wordloops.h"

namespace BigArith::Detail {

namespace {

// Relaxed: each is a plain tally, read only to be reported.
std::atomic<std::uint64_t> LargestDigit{0}, SecondCorrection{0}, AddBack{0};

}  // namespace

DivBranchCounts DivBranches() {
  return {LargestDigit.load(std::memory_order_relaxed),
          SecondCorrection.load(std::memory_order_relaxed),
          AddBack.load(std::memory_order_relaxed)};
}

}  // namespace BigArith::Detail

namespace BigArith::Limbs {

using Detail::Div2By1;
using Detail::UInt128;

Limb DivRem1(Limb* q, const Limb* a, std::size_t n, Limb d) {
  assert(n >= 1 && d != 0);
  Limb r = 0;
  for (std::size_t i = n; i-- > 0;) {
    const Limb digit = Div2By1(r, a[i], d, r);
    if (q != nullptr) q[i] = digit;
  }
  return r;
}

std::size_t DivRem(Limb* q, Limb* u, std::size_t un, const Limb* v, std::size_t vn) {
  assert(vn >= 1 && un >= vn && v[vn - 1] != 0);
  assert(q != u && u != v);
  if (vn == 1) {
    u[0] = DivRem1(q, u, un, v[0]);
    return u[0] != 0 ? 1 : 0;
  }
  // D1. [Normalize.] The shift s that sets the divisor's top bit, applied to
  // a limb as it is read: the limb shifted left by s with the top s bits of
  // the limb below it (zero below limb 0). u gains a zero limb on top.
  const unsigned s = static_cast<unsigned>(std::countl_zero(v[vn - 1]));
  auto Shifted = [s](Limb x, Limb below) {
    return x << s | below >> 1 >> (63 - s);  // two steps: below >> 64 for s = 0 is undefined
  };
  u[un] = 0;
  const Limb v1 = Shifted(v[vn - 1], v[vn - 2]), v2 = Shifted(v[vn - 2], vn > 2 ? v[vn - 3] : 0);

  // D2. [Initialize j.] One quotient digit a pass, from the top.
  // Invariant: u[j..j+vn] is below v times 2^64, so its shifted top limb is
  // at most v1.
  for (std::size_t j = un - vn + 1; j-- > 0;) {
    // D3. [Calculate q_hat.]
    const Limb* t = u + j + vn;
    const Limb hi = Shifted(t[0], t[-1]), lo = Shifted(t[-1], t[-2]),
               next = Shifted(t[-2], j + vn > 2 ? t[-3] : 0);
    Limb q_hat, r_hat;
    bool r_hat_fits = true;  // r_hat below 2^64, so the test below means something
    if (hi < v1) {
      q_hat = Div2By1(hi, lo, v1, r_hat);
    } else {
      // hi == v1: the book's digit would not fit a limb; the largest does,
      // with the remainder of (hi, lo) - q_hat * v1, which is lo + v1.
      Detail::LargestDigit.fetch_add(1, std::memory_order_relaxed);
      q_hat = ~Limb{0};
      r_hat = lo + v1;
      r_hat_fits = r_hat >= lo;
    }
    // Correction test: while q_hat * v2 > r_hat * 2^64 + next, with r_hat
    // below 2^64 (beyond that the test always fails). It runs at most twice.
    int corrections = 0;
    while (r_hat_fits &&
           static_cast<UInt128>(q_hat) * v2 > (static_cast<UInt128>(r_hat) << 64 | next)) {
      --q_hat;
      r_hat += v1;
      r_hat_fits = r_hat >= v1;
      ++corrections;
    }
    assert(corrections <= 2);
    if (corrections == 2) Detail::SecondCorrection.fetch_add(1, std::memory_order_relaxed);
    if (q != nullptr) q[j] = q_hat;
    if (q_hat == 0) continue;  // subtracts nothing

    // D4. [Multiply and subtract.] u[j..j+vn] -= q_hat * v.
    const Limb take = SubMul1(u + j, v, vn, q_hat);
    const Limb top = u[j + vn];
    u[j + vn] = top - take;
    // D5. [Test remainder.] D6. [Add back.] Below zero: q_hat was one too large.
    if (top < take) {
      Detail::AddBack.fetch_add(1, std::memory_order_relaxed);
      if (q != nullptr) --q[j];
      u[j + vn] += AddN(u + j, u + j, v, vn);
    }
    // D7. [Loop on j.]
  }

  return Normalized(u, vn);
}

}  // namespace BigArith::Limbs
