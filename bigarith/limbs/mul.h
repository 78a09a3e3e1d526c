// Internal: the multiplication's pieces, for the benchmark that measures
// where Karatsuba starts to pay.
#pragma once

#include <cstddef>

#include "bigarith/limbs.h"
#include "bigarith/wordloops.h"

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

// r[0..n-1] += a * b; returns the carry out of r[n-1] (Limbs::AddMul1),
// inline so that the schoolbook rows run without a call each.
inline Limb AddMul1Rows(Limb* r, const Limb* a, std::size_t n, Limb b) {
  Limb carry = 0;
#pragma GCC unroll 4
  for (std::size_t i = 0; i < n; ++i) {
    // a * b + r + carry < 2^128: (2^64-1)^2 + 2 (2^64-1) = 2^128 - 1. The
    // two additions are on 64-bit halves, which compile to add-with-carry.
    const UInt128 p = static_cast<UInt128>(a[i]) * b;
    Limb lo = static_cast<Limb>(p), hi = static_cast<Limb>(p >> 64);
    lo += carry;
    hi += lo < carry;
    const Limb t = r[i];
    lo += t;
    hi += lo < t;
    r[i] = lo;
    carry = hi;
  }
  return carry;
}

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
