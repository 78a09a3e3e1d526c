// Long division after Knuth, The Art of Computer Programming, vol. 2, 4.3.1,
// Algorithm D, on 16-bit words.
//
// Why the trial digit is close: after scaling, the divisor's top word v1 is at
// least 32768 (half the base). The trial digit q_hat, taken from the top two
// words of the current remainder divided by v1, is then never too small and at
// most two above the true digit (Knuth's Theorem B). The correction test,
// which brings in the divisor's second word v2, removes almost all of that
// excess: after it q_hat is either right or one too large, and one too large
// only when the words below the top three happen to tip the balance, which
// for random operands has a probability of about 2/65536. That last case is
// caught by the subtraction going negative, and the add-back step (D6) repairs
// it; with a two-word divisor the test is exact and add-back never happens.
//
// These are the plain word loops: the reference the limb kernels that Divide
// and Res run (bigarith/limbs/div.cpp) are tested against.
#include "bigarith/divkernels.h"

#include <cassert>
#include <cstring>

namespace BigArith {

namespace {

constinit std::uint64_t AddBackCount = 0;

// a[0..n-1] *= f in place (f below 65536); returns the carry out.
std::uint32_t MulByWord(PWordArray a, std::size_t n, std::uint32_t f) {
  std::uint32_t carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t t = a[i] * f + carry;
    a[i] = static_cast<std::uint16_t>(t);
    carry = t >> 16;
  }
  return carry;
}

}  // namespace

std::uint64_t DivAddBackCount() {
  return AddBackCount;
}

std::uint16_t _DoDivideByWord(PWordArray a, PWordArray p, std::uint16_t n, std::uint16_t d,
                              std::uint16_t& m) {
  assert(n >= 1 && a[n - 1] != 0 && "dividend must be normalised");
  assert(d != 0 && "division by zero");
  // Invariant: rem < d, the remainder of the words above i.
  std::uint32_t rem = 0;
  for (std::size_t i = n; i-- > 0;) {
    const std::uint32_t cur = (rem << 16) | a[i];
    p[i] = static_cast<std::uint16_t>(cur / d);
    rem = cur % d;
  }
  m = p[n - 1] == 0 ? static_cast<std::uint16_t>(n - 1) : n;
  return static_cast<std::uint16_t>(rem);
}

std::uint16_t _DoDiv(PWordArray u, PWordArray v, PWordArray q, std::uint16_t m, std::uint16_t n,
                     std::uint16_t& l) {
  assert(n >= 2 && m >= n && "need n >= 2 and m >= n");
  assert(u[m - 1] != 0 && v[n - 1] != 0 && "operands must be normalised");
  assert(u != v && u != q && v != q && "arrays must be distinct");

  // D1. [Normalize.] Scale both by d so that the divisor's top word is at
  // least 32768; the carry out of v is always 0, the one out of u goes to
  // u[m]. d is the book's factor, and v is left scaled by it.
  const std::uint32_t d = v[n - 1] == 65535 ? 1u : 65536u / (v[n - 1] + 1u);
  [[maybe_unused]] const std::uint32_t v_carry = MulByWord(v, n, d);
  assert(v_carry == 0);
  u[m] = static_cast<std::uint16_t>(MulByWord(u, m, d));
  const std::uint32_t v_n_minus_one = v[n - 1];
  const std::uint32_t v_n_minus_two = v[n - 2];
  assert(v_n_minus_one >= 32768);

  // D2. [Initialize j.] Each pass finds quotient word j. At its head
  // u[j..j+n] is below v times 65536 (the remainder of the pass before), so
  // hi, its top word, is at most v_n_minus_one.
  for (std::size_t j = static_cast<std::size_t>(m - n) + 1; j-- > 0;) {
    // D3. [Calculate q_hat.]
    const std::uint32_t hi = u[j + n];
    const std::uint32_t lo = u[j + n - 1];
    std::uint32_t q_hat;
    std::uint32_t r_hat;
    if (hi < v_n_minus_one) {
      const std::uint32_t num = (hi << 16) | lo;
      q_hat = num / v_n_minus_one;
      r_hat = num % v_n_minus_one;
    } else {
      // hi == v_n_minus_one: (hi, lo) / v_n_minus_one would not fit a word.
      // The largest word, 65535, is then the trial digit, and the remainder
      // that goes with it is (hi * 65536 + lo) - 65535 * hi = lo + hi.
      q_hat = 65535;
      r_hat = lo + v_n_minus_one;
    }
    // Correction test: while q_hat * v2 > r_hat * 65536 + u[j+n-2], with
    // r_hat still below 65536 (beyond that the test always fails).
    while (r_hat <= 65535 && q_hat * v_n_minus_two > ((r_hat << 16) | u[j + n - 2])) {
      --q_hat;
      r_hat += v_n_minus_one;
    }

    // A zero digit subtracts nothing, so the step can be left out.
    if (q_hat == 0) {
      q[j] = 0;
      continue;
    }
    // D4. [Multiply and subtract.] u[j..j+n] -= q_hat * v[0..n-1]. The
    // borrow carries the product's high word plus the subtraction's borrow,
    // so it can reach 65536.
    std::uint32_t borrow = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint32_t p = q_hat * v[i] + borrow;
      const std::uint32_t t = static_cast<std::uint32_t>(u[i + j]) - (p & 0xFFFFu);
      u[i + j] = static_cast<std::uint16_t>(t);
      borrow = (p >> 16) + (t >> 31);
    }
    const bool below_zero = borrow > u[j + n];
    u[j + n] = static_cast<std::uint16_t>(u[j + n] - borrow);

    // D5. [Test remainder.] D6. [Add back.] The subtraction went below zero:
    // q_hat was one too large.
    if (below_zero) {
      ++AddBackCount;
      --q_hat;
      std::uint32_t carry = 0;
      for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t t = static_cast<std::uint32_t>(u[i + j]) + v[i] + carry;
        u[i + j] = static_cast<std::uint16_t>(t);
        carry = t >> 16;
      }
      u[j + n] = static_cast<std::uint16_t>(u[j + n] + carry);
    }
    q[j] = static_cast<std::uint16_t>(q_hat);
    // D7. [Loop on j.]
  }

  // D8. [Unnormalize.] u[n-1..0] /= d, short division from the top; the
  // final remainder is 0 and dropped.
  std::uint32_t rem = 0;
  for (std::size_t i = n; i-- > 0;) {
    const std::uint32_t cur = (rem << 16) | u[i];
    u[i] = static_cast<std::uint16_t>(cur / d);
    rem = cur % d;
  }

  l = q[m - n] == 0 ? static_cast<std::uint16_t>(m - n) : static_cast<std::uint16_t>(m - n + 1);
  std::size_t r = n;
  while (r > 0 && u[r - 1] == 0)
    --r;
  return static_cast<std::uint16_t>(r);
}

}  // namespace BigArith
