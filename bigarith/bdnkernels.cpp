// The base-10000 conversion kernels. Both work in base 10^16 on 64-bit limbs
// of the word arrays themselves (four words to a limb, least significant
// first; the top limb may hold fewer words): four base-10000 digits are one
// base-10^16 digit, so the digits come out the same as one base-10000 step at
// a time would give them, in a quarter of the steps.
#include "bigarith/bdnkernels.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bigarith/wordloops.h"

namespace BigArith {

using Detail::Div2By1;
using Detail::LoadLimb;
using Detail::LoadWholeLimb;
using Detail::StoreLimb;
using Detail::StoreWholeLimb;
using Detail::UInt128;

namespace {

constexpr std::uint64_t Base16 = 10000000000000000u;  // 10^16, below 2^54

}  // namespace

// Repeated short division by 10^16 from the top. Invariant at the head of
// each pass: limbs 0 to top hold what is left of the number, limb top is
// not zero, and b[0..count-1] holds its lower base-10000 digits. Each pass
// leaves the quotient in place and 16 decimal digits in rem; the last pass
// (quotient zero) gives the leading digits, written without leading zeros.
std::uint16_t _DoBigInt2Bdn(PWordArray a, PWordArray b, std::uint16_t n) {
  if (n == 0) return 0;
  assert(a[n - 1] != 0 && "magnitude must be normalised");
  // Limbs 0 to n/4 - 1 are whole; a last one of n % 4 words is taken apart.
  const std::size_t whole = n / 4;
  std::size_t top = (n + 3u) / 4 - 1;
  std::uint16_t count = 0;
  for (;;) {
    std::uint64_t rem = 0;
    std::size_t i = top + 1;
    if (top == whole) {
      StoreLimb(a, n, top, Div2By1(0, LoadLimb(a, n, top), Base16, rem));
      i = top;
    }
    while (i-- > 0)
      StoreWholeLimb(a, i, Div2By1(rem, LoadWholeLimb(a, i), Base16, rem));
    while (top > 0 && LoadLimb(a, n, top) == 0)
      --top;
    const bool last = LoadLimb(a, n, top) == 0;
    for (int k = 0; k < 4 && (!last || rem != 0 || k == 0); ++k) {
      b[count++] = static_cast<std::uint16_t>(rem % 10000);
      rem /= 10000;
    }
    if (last) return count;
  }
}

// Horner's rule in base 10^16: from the most significant group of four
// digits down, b := b * 10^16 + group. Invariant: b[0..words-1] holds the
// value of the groups taken so far, its top word not zero; b is read and
// written only there, so no word past the result is ever touched.
std::uint16_t _DoBdn2BigInt(PWordArray a, PWordArray b, std::uint16_t n) {
  std::size_t t = n;
  while (t > 0 && a[t - 1] == 0)
    --t;
  if (t == 0) return 0;
  // Group g is the base-10^16 digit of the digits 4g to 4g+3.
  auto Group = [&](std::size_t g) {
    std::uint64_t x = 0;
    for (std::size_t k = 4 * g + 4; k-- > 4 * g;) {
      assert((k >= t || a[k] < 10000) && "not a base-10000 digit");
      x = x * 10000 + (k < t ? a[k] : 0);
    }
    return x;
  };
  std::size_t words = 0;
  // Limb i (not zero) as the top of the value.
  auto PutTop = [&](std::size_t i, std::uint64_t x) {
    std::size_t w = 4 * i;
    for (std::uint64_t y = x; y != 0; y >>= 16)
      ++w;
    StoreLimb(b, w, i, x);
    words = w;
  };
  std::size_t g = (t - 1) / 4;
  PutTop(0, Group(g));
  while (g-- > 0) {
    const std::size_t limbs = (words + 3) / 4;
    std::uint64_t carry = Group(g);
    for (std::size_t i = 0; i < limbs; ++i) {
      const UInt128 x = static_cast<UInt128>(LoadLimb(b, words, i)) * Base16 + carry;
      carry = static_cast<std::uint64_t>(x >> 64);
      if (i + 1 < limbs || carry != 0) {
        StoreLimb(b, 4 * i + 4, i, static_cast<std::uint64_t>(x));  // a whole limb below the top
      } else {
        PutTop(i, static_cast<std::uint64_t>(x));
      }
    }
    if (carry != 0) PutTop(limbs, carry);
  }
  return static_cast<std::uint16_t>(words);
}

namespace {

// The value of 8 decimal characters, or an error: on little-endian machines
// all eight at once (subtract '0' from each byte, check that no byte left
// 0..9, then pair up digits, pairs and quadruples by multiplications).
inline bool EightDigits(const char* p, std::uint64_t& value) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t x;
    std::memcpy(&x, p, sizeof x);
    x -= 0x3030303030303030u;
    if (((x + 0x7676767676767676u) | x) & 0x8080808080808080u) return false;
    x = x * 10 + (x >> 8);
    x = ((x & 0x000000FF000000FFu) * (100 + (1000000ull << 32)) +
         ((x >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32))) >>
        32;
    value = x;
    return true;
  }
  value = 0;
  for (int k = 0; k < 8; ++k) {
    const unsigned d = static_cast<unsigned char>(p[k] - '0');
    if (d > 9) return false;
    value = value * 10 + d;
  }
  return true;
}

}  // namespace

// Invariant: l[0..count-1] holds the value of the text up to the current
// group, its top limb not zero.
bool Detail::DecimalToLimbs(std::string_view Digits, std::uint64_t* l, std::size_t& count) {
  count = 0;
  // The leftmost group takes what is left over after groups of sixteen.
  std::size_t len = Digits.size() % 16 == 0 ? 16 : Digits.size() % 16;
  for (std::size_t at = 0; at < Digits.size(); at += len, len = 16) {
    std::uint64_t carry = 0;
    std::size_t k = at;
    for (; k < at + len % 8; ++k) {
      const unsigned d = static_cast<unsigned char>(Digits[k] - '0');
      if (d > 9) return false;
      carry = carry * 10 + d;
    }
    for (std::uint64_t eight; k < at + len; k += 8) {
      if (!EightDigits(Digits.data() + k, eight)) return false;
      carry = carry * 100000000 + eight;
    }
    for (std::size_t i = 0; i < count; ++i) {
      const UInt128 x = static_cast<UInt128>(l[i]) * Base16 + carry;
      l[i] = static_cast<std::uint64_t>(x);
      carry = static_cast<std::uint64_t>(x >> 64);
    }
    if (carry != 0) l[count++] = carry;
  }
  return true;
}

}  // namespace BigArith
