#include "bigarith/bdnkernels.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bigarith/wordloops.h"

namespace BigArith {

namespace {

// Both kernels compute a number's base-10000 expansion or its words, which
// do not depend on how the words are grouped while working. So numbers of
// the sizes that text meets are worked on in a local copy of wider limbs
// (fewer, longer steps), and longer ones in place, 16 bits at a time.
constexpr std::size_t LocalWords = 512;

// Repeated short division by 10000 of the limbs a[0..n-1] (top limb non-zero),
// four divisions in flight at once: pass p+1 follows pass p one limb behind,
// dividing each limb as soon as pass p has left its quotient. Each pass's
// remainder is the next digit, and each pass's top limb is known after the
// first step of the pass before it, so the four chains of dependent
// operations overlap instead of queueing. Leaves a all zero.
template <class Limb, class Wide>
std::uint16_t ToBdn(Limb* a, std::ptrdiff_t n, PWordArray b) {
  constexpr unsigned Bits = 8 * sizeof(Limb);
  constexpr std::ptrdiff_t None = PTRDIFF_MIN / 2;  // top of a pass that does not run
  std::ptrdiff_t top = n - 1;                       // top of the next sweep's first pass
  std::uint16_t count = 0;
  for (;;) {
    Wide r0 = 0, r1 = 0, r2 = 0, r3 = 0;
    std::ptrdiff_t t0 = top, t1 = None, t2 = None, t3 = None;
    std::ptrdiff_t after = None;  // top of the next sweep
    bool last = false;            // the number is zero after the last pass of this sweep
    // Divides limb w by 10000 for the pass with remainder r and top t; on the
    // pass's first step, sets the top of the pass after it (or ends).
    auto Step = [&](Wide& r, std::ptrdiff_t t, std::ptrdiff_t w, std::ptrdiff_t& next) {
      if (w > t || w < 0) return;
      const Wide cur = (r << Bits) | a[w];
      const Wide q = cur / 10000u;
      a[w] = static_cast<Limb>(q);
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
    // ... then, while every pass is inside its limbs, none needs to, and each
    // quotient goes straight to the pass behind it, one step later; only the
    // last pass stores its quotients ...
    if (t3 != None && i >= 0) {
      Wide q0 = a[i + 1], q1 = a[i + 2], q2 = a[i + 3];
      for (; i >= 0; --i) {
        const Wide c0 = (r0 << Bits) | a[i];
        const Wide c1 = (r1 << Bits) | q0;
        const Wide c2 = (r2 << Bits) | q1;
        const Wide c3 = (r3 << Bits) | q2;
        q0 = c0 / 10000u;
        q1 = c1 / 10000u;
        q2 = c2 / 10000u;
        const Wide q3 = c3 / 10000u;
        r0 = c0 - q0 * 10000u;
        r1 = c1 - q1 * 10000u;
        r2 = c2 - q2 * 10000u;
        r3 = c3 - q3 * 10000u;
        a[i + 3] = static_cast<Limb>(q3);
      }
      a[i + 1] = static_cast<Limb>(q0);
      a[i + 2] = static_cast<Limb>(q1);
      a[i + 3] = static_cast<Limb>(q2);
    }
    // ... and the passes still running finish their last limbs.
    for (; i >= -3; --i)
      Steps(i);
    const Wide rems[4] = {r0, r1, r2, r3};
    const std::ptrdiff_t tops[4] = {t0, t1, t2, t3};
    for (int p = 0; p < 4 && tops[p] != None; ++p)
      b[count++] = static_cast<std::uint16_t>(rems[p]);
    if (last) return count;
    top = after;
  }
}

// Horner's rule in base 10000 on limbs: for each digit below the top one,
// b := b * 10000 + digit, the digit entering as the carry into the bottom
// limb. Returns the limb count.
template <class Limb, class Wide>
std::size_t FromBdn(const std::uint16_t* a, std::size_t t, Limb* b) {
  constexpr unsigned Bits = 8 * sizeof(Limb);
  b[0] = a[t];
  std::size_t m = 1;
  for (std::size_t k = t; k-- > 0;) {
    assert(a[k] < 10000 && "not a base-10000 digit");
    Wide carry = a[k];
    for (std::size_t i = 0; i < m; ++i) {
      const Wide x = static_cast<Wide>(b[i]) * 10000u + carry;
      b[i] = static_cast<Limb>(x);
      carry = x >> Bits;
    }
    if (carry != 0) b[m++] = static_cast<Limb>(carry);
  }
  return m;
}

}  // namespace

std::uint16_t _DoBigInt2Bdn(PWordArray a, PWordArray b, std::uint16_t n) {
  if (n == 0) return 0;
  assert(a[n - 1] != 0 && "magnitude must be normalised");
  if (!Detail::WideSteps || n > LocalWords) return ToBdn<std::uint16_t, std::uint32_t>(a, n, b);
  // Pairs of words as 32-bit limbs, the top one padded with a zero word.
  std::uint32_t Limbs[LocalWords / 2];
  const std::size_t Count = (n + 1) / 2;
  Limbs[Count - 1] = 0;
  std::memcpy(Limbs, a, n * sizeof *a);
  std::memset(a, 0, n * sizeof *a);
  return ToBdn<std::uint32_t, std::uint64_t>(Limbs, static_cast<std::ptrdiff_t>(Count), b);
}

std::uint16_t _DoBdn2BigInt(PWordArray a, PWordArray b, std::uint16_t n) {
  std::size_t t = n;
  while (t > 0 && a[t - 1] == 0)
    --t;
  if (t == 0) return 0;
  --t;  // index of the most significant non-zero digit
  assert(a[t] < 10000 && "not a base-10000 digit");
  if (!Detail::WideSteps || n > LocalWords) {
    return static_cast<std::uint16_t>(FromBdn<std::uint16_t, std::uint32_t>(a, t, b));
  }
  // 64-bit limbs; the result's words are the limbs' words up to the top
  // non-zero one.
  std::uint64_t Limbs[LocalWords / 4 + 1];
  const std::size_t Count = FromBdn<std::uint64_t, Detail::UInt128>(a, t, Limbs);
  std::uint16_t Words[4 * (LocalWords / 4 + 1)];
  std::memcpy(Words, Limbs, Count * sizeof *Limbs);
  std::size_t m = 4 * Count;
  while (Words[m - 1] == 0)
    --m;
  std::memcpy(b, Words, m * sizeof *b);
  return static_cast<std::uint16_t>(m);
}

}  // namespace BigArith
