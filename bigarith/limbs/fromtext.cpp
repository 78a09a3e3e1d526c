// Decimal text to limbs by divide and conquer: the digits are split where
// the low part is 16 * 2^k of them, at least half, and the value is
// high * 10^(16 * 2^k) + low, each part converted in turn; below a measured
// length, Horner's rule (FromDecimal).
#include <algorithm>
#include <cstring>

#include "bigarith/limbs.h"
#include "bigarith/limbs/powers.h"

namespace BigArith::Limbs {

using Detail::Arena;
using Detail::PowerTable;

namespace {

// Below this many digits Horner's rule is faster than one more split.
// Measured by bench/convert_bench.cpp (rows FromTextAt:, medians of 5, g++ 12
// -O3 on x86-64, a shared and noisy machine): one split, the powers computed
// in it, took 1.08 times Horner's time at 800 digits, 1.02 at 1000, 1.03 at
// 1200, 0.94 at 1400, 0.88 at 1600, 0.82 at 2000.
constexpr std::size_t FromTextThreshold = FromDecimalLargeFrom;

// The level of the split of a text of len digits: the largest k with
// 16 * 2^k below len.
unsigned SplitLevel(std::size_t len) {
  unsigned k = 0;
  while ((std::size_t{32} << k) < len)
    ++k;
  return k;
}

// Room for the limbs of a text of len digits.
std::size_t RoomFor(std::size_t len) {
  return len / 19 + 2;
}

bool FromText(Limb* r, std::string_view digits, std::size_t& count, const PowerTable& p,
              std::size_t threshold, Arena arena) {
  const std::size_t len = digits.size();
  if (len < threshold) return FromDecimal(r, digits, count);
  const unsigned k = SplitLevel(len);
  const std::size_t low = std::size_t{16} << k;
  Limb* high = arena.Take(RoomFor(len - low));
  std::size_t hn, ln;
  if (!FromText(high, digits.substr(0, len - low), hn, p, threshold, arena)) return false;
  if (!FromText(r, digits.substr(len - low), ln, p, threshold, arena)) return false;
  if (hn == 0) {
    count = ln;
    return true;
  }
  // r := high * Digits[k] * B^Zeros[k] + low, low below 10^(16 * 2^k).
  const Limb* z = p.Digits[k];
  const std::size_t zn = p.Len[k], zeros = p.Zeros[k];
  Limb* u = arena.Take(hn + zn);
  if (hn >= zn) {
    Mul(u, high, hn, z, zn, arena.Take(MulScratch(hn, zn)));
  } else {
    Mul(u, z, zn, high, hn, arena.Take(MulScratch(zn, hn)));
  }
  const std::size_t un = Normalized(u, hn + zn);
  if (ln < zeros) std::fill(r + ln, r + zeros, Limb{0});
  const std::size_t lh = ln > zeros ? ln - zeros : 0;
  Limb carry = 0;
  if (lh == 0) {
    std::memcpy(r + zeros, u, un * sizeof(Limb));
  } else {
    carry = Add(r + zeros, u, un, r + zeros, lh);
  }
  count = zeros + un;
  if (carry != 0) r[count++] = carry;
  return true;
}

// Working space of FromText for len digits: the high part's limbs, then the
// larger of the parts' own space and the product with its space.
std::size_t FromTextScratch(std::size_t len, std::size_t threshold) {
  if (len < threshold) return 0;
  const unsigned k = SplitLevel(len);
  const std::size_t low = std::size_t{16} << k;
  const std::size_t hn = RoomFor(len - low), zn = std::size_t{1} << k;
  const std::size_t m = std::max(hn, zn);
  return hn + std::max({FromTextScratch(len - low, threshold), FromTextScratch(low, threshold),
                        hn + zn + MulScratch(m, m) + 2 * m + 16});
}

}  // namespace

}  // namespace BigArith::Limbs

namespace BigArith::Detail {

std::size_t FromDecimalScratchWith(std::size_t digits, std::size_t threshold) {
  if (digits < threshold) return 0;
  return PowersScratch(Limbs::SplitLevel(digits) + 1) + Limbs::FromTextScratch(digits, threshold);
}

bool FromDecimalWith(Limb* r, std::string_view digits, std::size_t& count, Limb* scratch,
                     std::size_t threshold) {
  assert(threshold >= 32);
  if (digits.size() < threshold) return Limbs::FromDecimal(r, digits, count);
  Arena arena{scratch, scratch + FromDecimalScratchWith(digits.size(), threshold)};
  PowerTable powers;
  BuildPowers(powers, Limbs::SplitLevel(digits.size()) + 1, arena);
  return Limbs::FromText(r, digits, count, powers, threshold, arena);
}

}  // namespace BigArith::Detail

namespace BigArith::Limbs {

std::size_t FromDecimalLargeScratch(std::size_t digits) {
  return Detail::FromDecimalScratchWith(digits, FromTextThreshold);
}

bool FromDecimalLarge(Limb* r, std::string_view digits, std::size_t& count, Limb* scratch) {
  return Detail::FromDecimalWith(r, digits, count, scratch, FromTextThreshold);
}

}  // namespace BigArith::Limbs
