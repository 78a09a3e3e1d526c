// Internal: the multiplication's pieces, for the benchmark that measures
// where Karatsuba starts to pay.
#pragma once

#include <cstddef>

#include "bigarith/limbs.h"

namespace BigArith::Detail {

using Limbs::Limb;

// Below this many limbs in the shorter operand, schoolbook multiplication
// is faster than one more Karatsuba step. Measured by bench/arith_bench.cpp
// (rows MulAt: and SqrAt:, medians of 9, g++ 12 -O3 on x86-64, a shared and
// noisy machine): one step took 1.06 times schoolbook's time at 16 limbs,
// 1.00 at 20, 0.88 at 24, 0.85 at 28; for squares 1.05 at 32, 0.97 at 36,
// 1.11 at 40, 0.95 at 44, 0.64 at 48.
inline constexpr std::size_t KaratsubaThreshold = 24;
inline constexpr std::size_t KaratsubaSqrThreshold = 40;

// Schoolbook: r[0..an+bn-1] := a * b, an >= bn >= 1, r distinct from both.
void MulBasecase(Limb* r, const Limb* a, std::size_t an, const Limb* b, std::size_t bn);
void SqrBasecase(Limb* r, const Limb* a, std::size_t n);

// Mul and Sqr with the threshold given (at least 2); scratch as
// MulScratchWith and SqrScratchWith say.
std::size_t MulScratchWith(std::size_t an, std::size_t bn, std::size_t threshold);
void MulWith(Limb* r, const Limb* a, std::size_t an, const Limb* b, std::size_t bn, Limb* scratch,
             std::size_t threshold);
std::size_t SqrScratchWith(std::size_t n, std::size_t threshold);
void SqrWith(Limb* r, const Limb* a, std::size_t n, Limb* scratch, std::size_t threshold);

}  // namespace BigArith::Detail
