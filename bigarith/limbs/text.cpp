// Decimal text and limbs: digits to limbs by Horner's rule in base 10^16,
// limbs to base-10^16 digits by repeated short division, split in parts
// by long divisions from SplitChunksFrom limbs up.
#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

#include "bigarith/limbs.h"
#include "bigarith/wordloops.h"

namespace BigArith::Limbs {

using Detail::Div2By1;
using Detail::UInt128;

// From this many limbs up ToDecimalChunks splits a number (SplitChunks).
// Random numbers took, with one split and without: 52 and 33 ns at 4
// limbs, 131 and 124 at 8, 170 and 171 at 9, 200 and 208 at 10, 240 and 284
// at 12, 415 and 486 at 16, 1399 and 1858 at 32, 3937 and 5701 at 56 (one
// run); splitting the halves again, 1276 at 32 limbs and 3202 at 56.
constexpr std::size_t SplitChunksFrom = 10;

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

namespace {

// Repeated short division. Invariant at the head of each pass: a[0..n-1]
// holds what is left of the number, a[n-1] not zero, and r[0..count-1] its
// lower chunks.
std::size_t ShortDivisionChunks(Limb* r, Limb* a, std::size_t n) {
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

// r := the chunks of a (n limbs, top limb non-zero, or n = 0): exactly pad
// of them when pad is not 0 (a below 10^(16 pad)), leading zeros included,
// else as many as a has; returns their number. a is used up (left zero).
// From SplitChunksFrom limbs up, one long division by 10^(16 k) splits a
// into h 10^(16 k) + l, l converted to exactly k chunks and h to the rest,
// each in turn the same way: the short divisions' cost is quadratic (each
// waits on the last one's remainder, some 18 cycles), and the halves take
// about half as many as the whole; the long divisions and the powers cost
// less. k is half of pad, or, for the whole number, half the chunks it has
// at the least: 32 k <= bits log10(2), so 10^(16 k) <= 2^(bits / 2) <= a
// and h is not 0.
std::size_t SplitChunks(Limb* r, Limb* a, std::size_t n, std::size_t pad) {
  if (n < SplitChunksFrom) {
    const std::size_t count = n != 0 ? ShortDivisionChunks(r, a, n) : 0;
    if (pad == 0) return count;
    std::fill(r + count, r + pad, Limb{0});
    return pad;
  }
  const std::size_t bits = 64 * n - static_cast<std::size_t>(std::countl_zero(a[n - 1]));
  const std::size_t k = pad != 0 ? pad / 2 : bits * 1233 / 4096 / 32;  // log10(2) > 1233 / 4096
  Limb p[ToDecimalChunksLargeFrom], u[ToDecimalChunksLargeFrom + 1], h[ToDecimalChunksLargeFrom];
  // p = 10^(16 k), by Mul1's loop written out: 80 fewer instructions than
  // its calls at 255 digits.
  p[0] = DecimalChunk;
  std::size_t pn = 1;
  for (std::size_t i = 1; i < k; ++i) {
    Limb carry = 0;
    for (std::size_t j = 0; j < pn; ++j) {
      const UInt128 t = static_cast<UInt128>(p[j]) * DecimalChunk + carry;
      p[j] = static_cast<Limb>(t);
      carry = static_cast<Limb>(t >> 64);
    }
    if (carry != 0) p[pn++] = carry;
  }
  std::copy(a, a + n, u);
  std::fill(a, a + n, Limb{0});
  std::size_t hn = 0;
  if (n >= pn) {
    DivRem(h, u, n, p, pn);
    hn = Normalized(h, n - pn + 1);
  } else {
    // Only where padded: a is below the power, all of it the low part.
    std::fill(u + n, u + pn, Limb{0});
  }
  assert(pad != 0 || hn != 0);
  SplitChunks(r, u, Normalized(u, pn), k);
  return k + SplitChunks(r + k, h, hn, pad != 0 ? pad - k : 0);
}

}  // namespace

std::size_t ToDecimalChunks(Limb* r, Limb* a, std::size_t n) {
  assert(n == 0 || a[n - 1] != 0);
  if (n >= ToDecimalChunksLargeFrom) return ShortDivisionChunks(r, a, n);
  return SplitChunks(r, a, n, 0);
}

}  // namespace BigArith::Limbs
