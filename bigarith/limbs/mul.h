// Internal: the multiplication's pieces, for the benchmark that measures
// where Karatsuba starts to pay.
#pragma once

#include <cstddef>

#include "bigarith/limbs.h"

namespace BigArith::Detail {

using Limbs::Limb;

// Below this many limbs in the shorter operand, schoolbook multiplication
// is faster than one more Karatsuba step (measured by bench/arith_bench.cpp,
// rows MulAt: and SqrAt:).
inline constexpr std::size_t KaratsubaThreshold = 32;
inline constexpr std::size_t KaratsubaSqrThreshold = 32;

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
