// The base-10000 conversion kernels, as plain loops on 16-bit words with
// 32-bit intermediates: the reference that the limb layer's text kernels
// (bigarith/limbs/text.cpp), which the text entries run, are tested against.
#include "bigarith/bdnkernels.h"

#include <cassert>
#include <cstddef>
#include <cstdint>

namespace BigArith {

// Repeated short division by 10000 from the top. Invariant at the head of
// each pass: a[0..top] holds what is left of the number and b[0..count-1]
// its lower base-10000 digits. Only the top word is looked at after a pass,
// and top falls by at most one a pass, so no leading zero digit comes out.
std::uint16_t _DoBigInt2Bdn(PWordArray a, PWordArray b, std::uint16_t n) {
  if (n == 0) return 0;
  assert(a[n - 1] != 0 && "magnitude must be normalised");
  std::size_t top = n - 1;
  std::uint16_t count = 0;
  for (;;) {
    std::uint32_t rem = 0;
    for (std::size_t i = top + 1; i-- > 0;) {
      const std::uint32_t cur = (rem << 16) | a[i];
      a[i] = static_cast<std::uint16_t>(cur / 10000);
      rem = cur % 10000;
    }
    b[count++] = static_cast<std::uint16_t>(rem);
    if (a[top] == 0) {
      if (top == 0) return count;
      --top;
    }
  }
}

// Horner's rule in base 10000, from the most significant non-zero digit
// down. Invariant: b[0..m-1] holds the value of the digits taken so far, its
// top word not zero; no word past it is touched.
std::uint16_t _DoBdn2BigInt(PWordArray a, PWordArray b, std::uint16_t n) {
  std::size_t t = n;
  while (t > 0 && a[t - 1] == 0)
    --t;
  if (t == 0) return 0;
  --t;
  assert(a[t] < 10000 && "not a base-10000 digit");
  b[0] = a[t];
  std::size_t m = 1;
  while (t-- > 0) {
    assert(a[t] < 10000 && "not a base-10000 digit");
    std::uint32_t carry = 0;
    for (std::size_t i = 0; i < m; ++i) {
      const std::uint32_t x = b[i] * 10000u + carry;
      b[i] = static_cast<std::uint16_t>(x);
      carry = x >> 16;
    }
    if (carry != 0) b[m++] = static_cast<std::uint16_t>(carry);
    carry = a[t];
    for (std::size_t i = 0; i < m && carry != 0; ++i) {
      const std::uint32_t x = b[i] + carry;
      b[i] = static_cast<std::uint16_t>(x);
      carry = x >> 16;
    }
    if (carry != 0) b[m++] = 1;
  }
  return static_cast<std::uint16_t>(m);
}

}  // namespace BigArith
