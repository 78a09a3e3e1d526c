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

// From this many limbs in the shorter operand (when it is more than two
// thirds of the longer), a Toom-3 step replaces the Karatsuba step.
inline constexpr std::size_t ToomThreshold = 120;
inline constexpr std::size_t ToomSqrThreshold = 120;

// r[0..n-1] += a * b; returns the carry out of r[n-1] (Limbs::AddMul1), in
// portable C++.
inline Limb AddMul1Portable(Limb* r, const Limb* a, std::size_t n, Limb b) {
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

#if defined(__x86_64__)
// Whether the processor has mulx (BMI2) and the two carry chains of adcx and
// adox (ADX); asked once.
bool HasMulx();

// AddMul1Portable on mulx, adcx and adox, for processors that HasMulx: the
// high half of each product goes in on the carry chain, r[i] on the
// overflow chain, so a limb costs four instructions. Between steps only
// lea, mov and jrcxz run, which leave both flags.
inline Limb AddMul1Mulx(Limb* r, const Limb* a, std::size_t n, Limb b) {
  Limb lo, h0, h1, zero;
  std::size_t count;
  __asm__ volatile(
      "xorl %k[z], %k[z]\n\t"  // zero, and both flags clear
      "xorl %k[h1], %k[h1]\n\t"
      "movq %[n1], %%rcx\n\t"
      "jrcxz 2f\n\t"
      "1:\n\t"
      "mulxq (%[a]), %[lo], %[h0]\n\t"
      "adcxq %[h1], %[lo]\n\t"
      "adoxq (%[r]), %[lo]\n\t"
      "movq %[lo], (%[r])\n\t"
      "movq %[h0], %[h1]\n\t"
      "leaq 8(%[a]), %[a]\n\t"
      "leaq 8(%[r]), %[r]\n\t"
      "leaq -1(%%rcx), %%rcx\n\t"
      "jrcxz 2f\n\t"
      "jmp 1b\n\t"
      "2:\n\t"
      "movq %[n4], %%rcx\n\t"
      "jrcxz 4f\n\t"
      "3:\n\t"
      "mulxq (%[a]), %[lo], %[h0]\n\t"
      "adcxq %[h1], %[lo]\n\t"
      "adoxq (%[r]), %[lo]\n\t"
      "movq %[lo], (%[r])\n\t"
      "mulxq 8(%[a]), %[lo], %[h1]\n\t"
      "adcxq %[h0], %[lo]\n\t"
      "adoxq 8(%[r]), %[lo]\n\t"
      "movq %[lo], 8(%[r])\n\t"
      "mulxq 16(%[a]), %[lo], %[h0]\n\t"
      "adcxq %[h1], %[lo]\n\t"
      "adoxq 16(%[r]), %[lo]\n\t"
      "movq %[lo], 16(%[r])\n\t"
      "mulxq 24(%[a]), %[lo], %[h1]\n\t"
      "adcxq %[h0], %[lo]\n\t"
      "adoxq 24(%[r]), %[lo]\n\t"
      "movq %[lo], 24(%[r])\n\t"
      "leaq 32(%[a]), %[a]\n\t"
      "leaq 32(%[r]), %[r]\n\t"
      "leaq -1(%%rcx), %%rcx\n\t"
      "jrcxz 4f\n\t"
      "jmp 3b\n\t"
      "4:\n\t"
      "adcxq %[z], %[h1]\n\t"  // the last high half takes both carries
      "adoxq %[z], %[h1]"
      : [lo] "=&r"(lo), [h0] "=&r"(h0), [h1] "=&r"(h1), [z] "=&r"(zero), [a] "+r"(a), [r] "+r"(r),
        "=&c"(count)
      : "d"(b), [n1] "r"(n % 4), [n4] "r"(n / 4)
      : "cc", "memory");
  return h1;
}
#endif

// r[0..n-1] += a * b; returns the carry out of r[n-1] (Limbs::AddMul1),
// inline so that the schoolbook rows run without a call each.
inline Limb AddMul1Rows(Limb* r, const Limb* a, std::size_t n, Limb b) {
#if defined(__x86_64__)
  if (HasMulx()) return AddMul1Mulx(r, a, n, b);
#endif
  return AddMul1Portable(r, a, n, b);
}

// Schoolbook: r[0..an+bn-1] := a * b, an >= bn >= 1, r distinct from both.
void MulBasecase(Limb* r, const Limb* a, std::size_t an, const Limb* b, std::size_t bn);
void SqrBasecase(Limb* r, const Limb* a, std::size_t n);

// Mul and Sqr with the thresholds given (Karatsuba from `threshold`, at
// least 2; Toom-3 from `toom`, at least 3); scratch as MulScratchWith and
// SqrScratchWith say.
std::size_t MulScratchWith(std::size_t an, std::size_t bn, std::size_t threshold,
                           std::size_t toom = ToomThreshold);
void MulWith(Limb* r, const Limb* a, std::size_t an, const Limb* b, std::size_t bn, Limb* scratch,
             std::size_t threshold, std::size_t toom = ToomThreshold);
std::size_t SqrScratchWith(std::size_t n, std::size_t threshold,
                           std::size_t toom = ToomSqrThreshold);
void SqrWith(Limb* r, const Limb* a, std::size_t n, Limb* scratch, std::size_t threshold,
             std::size_t toom = ToomSqrThreshold);

// r[0..n-1] := a / 3 for an a that 3 divides (r may be a).
void DivExact3(Limb* r, const Limb* a, std::size_t n);

}  // namespace BigArith::Detail
