#include "bigarith/bdnkernels.h"

#include <cassert>

namespace BigArith {

std::uint16_t _DoBigInt2Bdn(PWordArray a, PWordArray b, std::uint16_t n) {
  if (n == 0) return 0;
  assert(a[n - 1] != 0 && "magnitude must be normalised");
  std::size_t top = n - 1;
  std::uint16_t count = 0;
  for (;;) {
    // a[top..0] /= 10000, from the top; the remainder is the next digit.
    std::uint32_t rem = 0;
    for (std::size_t i = top + 1; i-- > 0;) {
      std::uint32_t cur = (rem << 16) | a[i];
      a[i] = static_cast<std::uint16_t>(cur / 10000u);
      rem = cur % 10000u;
    }
    b[count++] = static_cast<std::uint16_t>(rem);
    if (a[top] == 0) {
      if (top == 0) break;
      --top;
    }
  }
  return count;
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
    // b *= 10000
    std::uint32_t carry = 0;
    for (std::size_t i = 0; i < m; ++i) {
      std::uint32_t p = static_cast<std::uint32_t>(b[i]) * 10000u + carry;
      b[i] = static_cast<std::uint16_t>(p);
      carry = p >> 16;
    }
    if (carry != 0) b[m++] = static_cast<std::uint16_t>(carry);
    // b += a[k]
    std::uint32_t sum = static_cast<std::uint32_t>(b[0]) + a[k];
    b[0] = static_cast<std::uint16_t>(sum);
    carry = sum >> 16;
    for (std::size_t i = 1; carry != 0 && i < m; ++i) {
      sum = static_cast<std::uint32_t>(b[i]) + carry;
      b[i] = static_cast<std::uint16_t>(sum);
      carry = sum >> 16;
    }
    if (carry != 0) b[m++] = 1;
  }
  return static_cast<std::uint16_t>(m);
}

}  // namespace BigArith
