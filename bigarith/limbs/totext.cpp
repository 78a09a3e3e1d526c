// Limbs to base-10^16 digits by divide and conquer: the number is divided by
// a power 10^(16 * 2^k) near its square root, through that power's
// reciprocal, and the quotient and the remainder are converted in turn; below
// a measured size, repeated short division (ToDecimalChunks).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "bigarith/limbs.h"
#include "bigarith/limbs/powers.h"

namespace BigArith::Limbs {

using Detail::Arena;
using Detail::Divisor;
using Detail::PowerTable;

namespace {

// Below this many limbs repeated short division is faster than one more
// division by a power. Measured by bench/convert_bench.cpp (rows ToChunksAt:).
constexpr std::size_t ToTextThreshold = ToDecimalChunksLargeFrom;

// The limbs of 10^(16 * 2^k).
std::size_t PowerLimbs(unsigned k) {
  const double bits = std::ldexp(16.0, static_cast<int>(k)) * 3.321928094887362;
  return static_cast<std::size_t>(bits / 64) + 1;
}

// The smallest level k at which a number of n limbs lies below the square of
// the power: 10^(16 * 2^k) of N limbs is at least B^(N-1).
unsigned TopLevel(std::size_t n) {
  unsigned k = 0;
  while (2 * PowerLimbs(k) - 2 < n)
    ++k;
  return k;
}

struct Context {
  Divisor Div[Detail::MaxPowerLevels];
};

// out := the digits of a (n limbs, a below 10^(16 * 2^(k+1))), exactly
// 2^(k+1) of them when pad, leading zeros included; else without zero top
// digits. Returns their number. a is used up.
std::size_t ToChunks(Limb* out, Limb* a, std::size_t n, unsigned k, bool pad, const Context& c,
                     Arena arena) {
  const std::size_t half = std::size_t{1} << k;
  if (n < ToTextThreshold) {
    std::size_t count = n != 0 ? ToDecimalChunks(out, a, n) : 0;
    if (!pad) return count;
    std::fill(out + count, out + 2 * half, Limb{0});
    return 2 * half;
  }
  const Divisor& d = c.Div[k];
  Limb* q = arena.Take(n >= d.N ? n - d.N + 1 : 1);
  const std::size_t qn = Detail::DivByReciprocal(q, a, n, d, arena);
  const std::size_t rn = Normalized(a, std::min(n, d.N));
  if (qn == 0 && !pad) return ToChunks(out, a, rn, k - 1, false, c, arena);
  ToChunks(out, a, rn, k - 1, true, c, arena);
  return half + ToChunks(out + half, q, qn, k - 1, pad, c, arena);
}

// Working space of ToChunks at level k: the quotient at each level below,
// and the division's space at the deepest point.
std::size_t ToChunksScratch(unsigned k) {
  std::size_t room = 0, most = 0;
  for (;; --k) {
    const std::size_t n = PowerLimbs(k);
    most = std::max(most, room + n + 1 + Detail::DivByReciprocalScratch(n));
    room += n + 1;
    if (k == 0) break;
  }
  return most;
}

}  // namespace

std::size_t ToDecimalChunksLargeScratch(std::size_t n) {
  if (n < ToTextThreshold) return 0;
  const unsigned levels = TopLevel(n) + 1;
  std::size_t divisors = 0, building = 0;
  for (unsigned k = 0; k < levels; ++k) {
    const std::size_t m = PowerLimbs(k);
    divisors += 2 * m + 1;
    building = std::max(building, m + Detail::ReciprocalScratch(m));
  }
  return Detail::PowersScratch(levels) + divisors + std::max(building, ToChunksScratch(levels - 1));
}

std::size_t ToDecimalChunksLarge(Limb* r, Limb* a, std::size_t n, Limb* scratch) {
  assert(n == 0 || a[n - 1] != 0);
  if (n < ToTextThreshold) return ToDecimalChunks(r, a, n);
  const unsigned top = TopLevel(n);
  Arena arena{scratch, scratch + ToDecimalChunksLargeScratch(n)};
  PowerTable powers;
  Detail::BuildPowers(powers, top + 1, arena);
  Context c;
  for (unsigned k = 0; k <= top; ++k) {
    // The divisor shifted up to its top bit, and its reciprocal from the
    // whole of it, zero limbs included.
    Divisor& d = c.Div[k];
    d.Len = powers.Len[k];
    d.Zeros = powers.Zeros[k];
    d.N = d.Len + d.Zeros;
    assert(d.N == PowerLimbs(k));
    d.Shift = static_cast<unsigned>(std::countl_zero(powers.Digits[k][d.Len - 1]));
    Limb* shifted = arena.Take(d.Len);
    if (d.Shift != 0) {
      LShift(shifted, powers.Digits[k], d.Len, d.Shift);
    } else {
      std::memcpy(shifted, powers.Digits[k], d.Len * sizeof(Limb));
    }
    d.D = shifted;
    Limb* inv = arena.Take(d.N + 1);
    Arena work = arena;
    Limb* whole = work.Take(d.N);
    std::fill(whole, whole + d.Zeros, Limb{0});
    std::memcpy(whole + d.Zeros, shifted, d.Len * sizeof(Limb));
    Detail::Reciprocal(inv, whole, d.N, work);
    d.Inv = inv;
  }
  return ToChunks(r, a, n, top, false, c, arena);
}

}  // namespace BigArith::Limbs
