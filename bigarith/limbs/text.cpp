// Decimal text and limbs: digits to limbs by Horner's rule in base 10^16,
// limbs to base-10^16 digits by repeated short division.
#include <bit>
#include <cassert>
#include <cstring>

#include "bigarith/limbs.h"
#include "bigarith/wordloops.h"

namespace BigArith::Limbs {

using Detail::Div2By1;
using Detail::UInt128;

namespace {

// The value of 8 decimal characters, or an error: on little-endian machines
// all eight at once (subtract '0' from each byte, check that no byte left
// 0..9, then pair up digits, pairs and quadruples by multiplications).
inline bool EightDigits(const char* p, Limb& value) {
  if constexpr (std::endian::native == std::endian::little) {
    Limb x;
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

// Invariant: r[0..count-1] holds the value of the text up to the current
// group of sixteen digits, its top limb not zero.
bool FromDecimal(Limb* r, std::string_view digits, std::size_t& count) {
  count = 0;
  // The leftmost group takes what is left over after groups of sixteen.
  std::size_t len = digits.size() % 16 == 0 ? 16 : digits.size() % 16;
  for (std::size_t at = 0; at < digits.size(); at += len, len = 16) {
    Limb carry = 0;
    std::size_t k = at;
    for (; k < at + len % 8; ++k) {
      const unsigned d = static_cast<unsigned char>(digits[k] - '0');
      if (d > 9) return false;
      carry = carry * 10 + d;
    }
    for (Limb eight; k < at + len; k += 8) {
      if (!EightDigits(digits.data() + k, eight)) return false;
      carry = carry * 100000000 + eight;
    }
    for (std::size_t i = 0; i < count; ++i) {
      const UInt128 x = static_cast<UInt128>(r[i]) * DecimalChunk + carry;
      r[i] = static_cast<Limb>(x);
      carry = static_cast<Limb>(x >> 64);
    }
    if (carry != 0) r[count++] = carry;
  }
  return true;
}

// Invariant at the head of each pass: a[0..n-1] holds what is left of the
// number, a[n-1] not zero, and r[0..count-1] its lower chunks.
std::size_t ToDecimalChunks(Limb* r, Limb* a, std::size_t n) {
  assert(n == 0 || a[n - 1] != 0);
  std::size_t count = 0;
  while (n != 0) {
    Limb rem = 0;
    for (std::size_t i = n; i-- > 0;)
      a[i] = Div2By1(rem, a[i], DecimalChunk, rem);
    r[count++] = rem;
    if (a[n - 1] == 0) --n;
  }
  return count;
}

}  // namespace BigArith::Limbs
