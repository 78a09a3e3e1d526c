// Limbs to base-10^16 digits by divide and conquer: the number is divided by
// a power 10^(16 * 2^k) of at most half its length, through that power's
// reciprocal, and the quotient and the remainder are converted in turn, the
// remainder to exactly 2^k digits; below a measured size, repeated short
// division (ToDecimalChunks).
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
// division by a power. Measured by bench/convert_bench.cpp (rows ToChunksAt:,
// medians of 5, as for the text): one division, the power and its reciprocal
// computed in it, took 1.13 times the short divisions' time at 40 limbs, 1.19
// at 48, 1.03 at 56, 0.92 at 64, 0.79 at 72, 0.71 at 80.
constexpr std::size_t ToTextThreshold = ToDecimalChunksLargeFrom;

// The limbs of 10^(16 * 2^k).
std::size_t PowerLimbs(unsigned k) {
  const double bits = std::ldexp(16.0, static_cast<int>(k)) * 3.321928094887362;
  return static_cast<std::size_t>(bits / 64) + 1;
}

// The level whose power splits a number of n limbs (n >= 2) at the top: the
// least one of more than n / 2 limbs, so that the quotient is the shorter
// part and the remainder is converted as a whole tree of its own.
unsigned SplitLevel(std::size_t n) {
  unsigned k = 0;
  while (2 * PowerLimbs(k) <= n)
    ++k;
  return k;
}

struct Context {
  Divisor Div[Detail::MaxPowerLevels];
  std::size_t Threshold;
  unsigned Top;
};

// out := the digits of a (n limbs, a below 10^(16 * 2^(k+1))), exactly
// 2^(k+1) of them, leading zeros included. a is used up.
void PaddedChunks(Limb* out, Limb* a, std::size_t n, unsigned k, const Context& c, Arena arena) {
  const std::size_t half = std::size_t{1} << k;
  if (n < c.Threshold) {
    const std::size_t count = n != 0 ? ToDecimalChunks(out, a, n) : 0;
    std::fill(out + count, out + 2 * half, Limb{0});
    return;
  }
  const Divisor& d = c.Div[k];
  Limb* q = arena.Take(n >= d.N ? n - d.N + 1 : 1);
  const std::size_t qn = Detail::DivByReciprocal(q, a, n, d, arena);
  PaddedChunks(out, a, Normalized(a, std::min(n, d.N)), k - 1, c, arena);
  PaddedChunks(out + half, q, qn, k - 1, c, arena);
}

// Working space of PaddedChunks at level k: the quotient at each level
// below, and the division's space at the deepest point.
std::size_t PaddedChunksScratch(unsigned k) {
  std::size_t room = 0, most = 0;
  for (;; --k) {
    const std::size_t n = PowerLimbs(k);
    most = std::max(most, room + n + 1 + Detail::DivByReciprocalScratch(n));
    room += n + 1;
    if (k == 0) break;
  }
  return most;
}

// out := the digits of a (n limbs, top limb not zero), without zero top
// digits; returns their number. a is used up. Below the top level the
// remainder of a division by the power of SplitLevel(n) gives the low
// digits, the quotient the others. Above it (SplitLevel(n) = Top + 1, the
// power that would split a is not built) a is divided by the top power and
// the quotient, still as long as a less the power, converted in turn.
std::size_t Chunks(Limb* out, Limb* a, std::size_t n, const Context& c, Arena arena) {
  if (n < c.Threshold) return ToDecimalChunks(out, a, n);
  const unsigned k = std::min(SplitLevel(n), c.Top);
  assert(k >= 1);
  const Divisor& d = c.Div[k];
  Limb* q = arena.Take(n - d.N + 1);
  const std::size_t qn = n >= 2 * d.N ? Detail::DivLongByReciprocal(q, a, n, d, arena)
                                      : Detail::DivByReciprocal(q, a, n, d, arena);
  PaddedChunks(out, a, Normalized(a, d.N), k - 1, c, arena);
  const std::size_t low = std::size_t{1} << k;
  return qn != 0 ? low + Chunks(out + low, q, qn, c, arena) : Normalized(out, low);
}

// Working space of Chunks for n limbs: its quotients while it goes down to
// the quotient's quotients, each with the space of the division and of the
// remainder's digits.
std::size_t ChunksScratch(std::size_t n, std::size_t threshold, unsigned top) {
  std::size_t room = 0, most = 0;
  while (n >= threshold) {
    const unsigned k = std::min(SplitLevel(n), top);
    const std::size_t qroom = n - PowerLimbs(k) + 1;
    const std::size_t div = n >= 2 * PowerLimbs(k)
                                ? Detail::DivLongByReciprocalScratch(PowerLimbs(k))
                                : Detail::DivByReciprocalScratch(PowerLimbs(k));
    most = std::max(most, room + qroom + std::max(div, k != 0 ? PaddedChunksScratch(k - 1) : 0));
    room += qroom;
    n = qroom;
  }
  return most;
}

}  // namespace

}  // namespace BigArith::Limbs

namespace BigArith::Detail {

using Limbs::PowerLimbs;

// The levels built for n limbs go up to SplitLevel(n) - 1, the power of at
// most n / 2 limbs: dividing by it twice (the quotient is then below the
// power's square) costs less than building the power's square and dividing
// by that.
std::size_t ToDecimalChunksScratchWith(std::size_t n, std::size_t threshold) {
  if (n < threshold) return 0;
  const unsigned levels = Limbs::SplitLevel(n);
  std::size_t divisors = 0, building = 0;
  for (unsigned k = 0; k < levels; ++k) {
    const std::size_t m = PowerLimbs(k);
    divisors += 2 * m + 1;
    building = std::max(building, m + ReciprocalScratch(m));
  }
  return PowersScratch(levels) + divisors +
         std::max(building, Limbs::ChunksScratch(n, threshold, levels - 1));
}

std::size_t ToDecimalChunksWith(Limb* r, Limb* a, std::size_t n, Limb* scratch,
                                std::size_t threshold) {
  using namespace Limbs;
  assert(n == 0 || a[n - 1] != 0);
  assert(threshold >= 4);
  if (n < threshold) return ToDecimalChunks(r, a, n);
  const unsigned top = Limbs::SplitLevel(n) - 1;
  Arena arena{scratch, scratch + ToDecimalChunksScratchWith(n, threshold)};
  PowerTable powers;
  Detail::BuildPowers(powers, top + 1, arena);
  Context c;
  c.Threshold = threshold;
  c.Top = top;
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
  return Limbs::Chunks(r, a, n, c, arena);
}

}  // namespace BigArith::Detail

namespace BigArith::Limbs {

std::size_t ToDecimalChunksLargeScratch(std::size_t n) {
  return Detail::ToDecimalChunksScratchWith(n, ToTextThreshold);
}

std::size_t ToDecimalChunksLarge(Limb* r, Limb* a, std::size_t n, Limb* scratch) {
  return Detail::ToDecimalChunksWith(r, a, n, scratch, ToTextThreshold);
}

}  // namespace BigArith::Limbs
