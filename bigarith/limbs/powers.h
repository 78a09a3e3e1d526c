// Internal: the pieces that the divide-and-conquer conversions share. The
// powers 10^(16 * 2^k) of the decimal chunk, computed once per conversion in
// the caller's working space (nothing is kept between calls, so threads need
// no lock), and the division by such a power through its reciprocal.
#pragma once

#include <cassert>
#include <cstddef>
#include <string_view>

#include "bigarith/limbs.h"
#include "bigarith/limbs/arena.h"

namespace BigArith::Detail {

using Limbs::Limb;

// The most levels a power table holds: 16 * 2^24 digits are far beyond any
// length the conversions meet.
inline constexpr unsigned MaxPowerLevels = 24;

// 10^(16 * 2^k) = Digits[k][0..Len[k]-1] * 2^(64 * Zeros[k]), for k below
// Levels: the low zero limbs are left out, since products need not see them.
struct PowerTable {
  unsigned Levels = 0;
  const Limb* Digits[MaxPowerLevels];
  std::size_t Len[MaxPowerLevels];
  std::size_t Zeros[MaxPowerLevels];
};

// Fills t with the powers up to 10^(16 * 2^(levels - 1)), their limbs taken
// from arena (which the table's arrays then occupy).
void BuildPowers(PowerTable& t, unsigned levels, Arena& arena);
// Limbs BuildPowers takes (and needs besides, briefly) for that many levels.
std::size_t PowersScratch(unsigned levels);

// A divisor made ready for repeated division: d * 2^Shift (its top bit set)
// = D[0..Len-1] * B^Zeros with B = 2^64, N = Len + Zeros limbs in all, and
// Inv[0..N] near B^(2N) / (d * 2^Shift), as Reciprocal gives it.
struct Divisor {
  const Limb* D;
  std::size_t Len;
  std::size_t Zeros;
  std::size_t N;
  unsigned Shift;
  const Limb* Inv;
};

// x[0..n] := B^(2n) / d within a few units, for d[0..n-1] with its top bit
// set, by Newton's iteration on the multiplication's products (exact, the
// floor, below 32 limbs, from long division).
void Reciprocal(Limb* x, const Limb* d, std::size_t n, Arena arena);
std::size_t ReciprocalScratch(std::size_t n);

// q := a / d and a := a mod d for the divisor d of the Divisor (before its
// shift), a[0..an-1] with an <= 2 * N and a below d * B^N. q has room for
// an - N + 1 limbs; returns the quotient's length without zero top limbs. The
// remainder is left in a[0..N-1], a's limbs above zero. When an < N the
// quotient is 0 and a is left as it is.
std::size_t DivByReciprocal(Limb* q, Limb* a, std::size_t an, const Divisor& d, Arena arena);
std::size_t DivByReciprocalScratch(std::size_t n);

// The same for any an >= N: the quotient (an - N + 1 limbs of room) in
// blocks of N limbs from the top, each through DivByReciprocal.
std::size_t DivLongByReciprocal(Limb* q, Limb* a, std::size_t an, const Divisor& d, Arena arena);
std::size_t DivLongByReciprocalScratch(std::size_t n);

// The divide-and-conquer conversions of limbs.h with the threshold given
// (at least 32 digits, 4 limbs), for the benchmark that measures it.
std::size_t FromDecimalScratchWith(std::size_t digits, std::size_t threshold);
bool FromDecimalWith(Limb* r, std::string_view digits, std::size_t& count, Limb* scratch,
                     std::size_t threshold);
std::size_t ToDecimalChunksScratchWith(std::size_t n, std::size_t threshold);
std::size_t ToDecimalChunksWith(Limb* r, Limb* a, std::size_t n, Limb* scratch,
                                std::size_t threshold);

}  // namespace BigArith::Detail
