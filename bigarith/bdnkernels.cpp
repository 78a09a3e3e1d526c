#include "bigarith/bdnkernels.h"

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "bigarith/wordloops.h"

namespace BigArith {

// Repeated short division by 10000, four divisions in flight at once: pass
// p+1 follows pass p one word behind, dividing each word as soon as pass p
// has left its quotient there. Each pass's remainder is the next digit, and
// each pass's top word is known after the first step of the pass before it,
// so the four chains of dependent operations overlap instead of queueing.
std::uint16_t _DoBigInt2Bdn(PWordArray a, PWordArray b, std::uint16_t n) {
  if (n == 0) return 0;
  assert(a[n - 1] != 0 && "magnitude must be normalised");
  constexpr std::ptrdiff_t None = PTRDIFF_MIN / 2;  // top of a pass that does not run
  std::ptrdiff_t top = n - 1;  // top word of the next sweep's first pass
  std::uint16_t count = 0;
  for (;;) {
    std::uint32_t r0 = 0, r1 = 0, r2 = 0, r3 = 0;
    std::ptrdiff_t t0 = top, t1 = None, t2 = None, t3 = None;
    std::ptrdiff_t after = None;  // top of the next sweep
    bool last = false;            // the number is zero after the last pass of this sweep
    // Divides word w by 10000 for the pass with remainder r and top t; on the
    // pass's first step, sets the top of the pass after it (or ends).
    auto Step = [&](std::uint32_t& r, std::ptrdiff_t t, std::ptrdiff_t w, std::ptrdiff_t& next) {
      if (w > t || w < 0) return;
      const std::uint32_t cur = (r << 16) | a[w];
      const std::uint32_t q = cur / 10000u;
      a[w] = static_cast<std::uint16_t>(q);
      r = cur - q * 10000u;
      if (w == t && !last) {
        if (q != 0) {
          next = w;
        } else if (w != 0) {
          next = w - 1;
        } else {
          last = true;
        }
      }
    };
    auto Steps = [&](std::ptrdiff_t i) {
      Step(r0, t0, i, t1);
      Step(r1, t1, i + 1, t2);
      Step(r2, t2, i + 2, t3);
      Step(r3, t3, i + 3, after);
    };
    std::ptrdiff_t i = t0;
    // Until all four passes are under way, every step checks its bounds ...
    for (; i >= -3; --i) {
      Steps(i);
      if (t3 != None && i <= t3 - 3) {
        --i;
        break;
      }
    }
    // ... then, while every pass is inside its words, none needs to, and each
    // quotient goes straight to the pass behind it, one step later; only the
    // last pass stores its quotients ...
    if (t3 != None && i >= 0) {
      std::uint32_t q0 = a[i + 1];
      std::uint32_t q1 = a[i + 2];
      std::uint32_t q2 = a[i + 3];
      for (; i >= 0; --i) {
        const std::uint32_t c0 = (r0 << 16) | a[i];
        const std::uint32_t c1 = (r1 << 16) | q0;
        const std::uint32_t c2 = (r2 << 16) | q1;
        const std::uint32_t c3 = (r3 << 16) | q2;
        q0 = c0 / 10000u;
        q1 = c1 / 10000u;
        q2 = c2 / 10000u;
        const std::uint32_t q3 = c3 / 10000u;
        r0 = c0 - q0 * 10000u;
        r1 = c1 - q1 * 10000u;
        r2 = c2 - q2 * 10000u;
        r3 = c3 - q3 * 10000u;
        a[i + 3] = static_cast<std::uint16_t>(q3);
      }
      a[i + 1] = static_cast<std::uint16_t>(q0);
      a[i + 2] = static_cast<std::uint16_t>(q1);
      a[i + 3] = static_cast<std::uint16_t>(q2);
    }
    // ... and the passes still running finish their last words.
    for (; i >= -3; --i) Steps(i);
    const std::uint32_t rems[4] = {r0, r1, r2, r3};
    const std::ptrdiff_t tops[4] = {t0, t1, t2, t3};
    for (int p = 0; p < 4 && tops[p] != None; ++p) b[count++] = static_cast<std::uint16_t>(rems[p]);
    if (last) return count;
    top = after;
  }
}

std::uint16_t _DoBdn2BigInt(PWordArray a, PWordArray b, std::uint16_t n) {
  std::size_t t = n;
  while (t > 0 && a[t - 1] == 0) --t;
  if (t == 0) return 0;
  --t;  // index of the most significant non-zero digit
  assert(a[t] < 10000 && "not a base-10000 digit");
  b[0] = a[t];
  std::size_t m = 1;
  for (std::size_t k = t; k-- > 0;) {
    assert(a[k] < 10000 && "not a base-10000 digit");
    // b := b * 10000 + a[k]: the digit enters as the carry into the bottom
    // word, which gives the words and the length that multiplying and then
    // adding give.
    const std::uint32_t carry = Detail::MulWords(b, b, m, 10000u, a[k]);
    if (carry != 0) b[m++] = static_cast<std::uint16_t>(carry);
  }
  return static_cast<std::uint16_t>(m);
}

}  // namespace BigArith
