// The benchmarks' inputs, fixed and seeded, and the peer Euclid loop on GMP:
// shared by the timed benchmarks and the instruction counts.
#pragma once

#include <gmp.h>

#include <random>
#include <string>

#include "support/gmp.h"

namespace BenchInputs {

inline std::string RandomDigits(std::mt19937_64& Rng, std::size_t N) {
  std::string S(1, static_cast<char>('1' + Rng() % 9));
  while (S.size() < N)
    S += static_cast<char>('0' + Rng() % 10);
  return S;
}

struct Pair {
  std::string A, B;
};

inline Pair RandomPair(std::size_t Digits, unsigned Seed) {
  std::mt19937_64 Rng(Seed);
  return {RandomDigits(Rng, Digits), RandomDigits(Rng, Digits)};
}

// Neighbouring Fibonacci numbers with at most Digits digits: the most Euclid steps.
inline Pair FibonacciPair(std::size_t Digits) {
  mpz_t F0, F1;
  mpz_init_set_ui(F0, 1);
  mpz_init_set_ui(F1, 1);
  for (;;) {
    mpz_add(F0, F0, F1);
    mpz_swap(F0, F1);
    if (mpz_sizeinbase(F1, 10) > Digits) break;
  }
  mpz_sub(F1, F1, F0);
  mpz_swap(F0, F1);  // F1 is the largest with <= Digits digits, F0 the one before
  Pair P{TestSupport::Dec(F1), TestSupport::Dec(F0)};
  mpz_clears(F0, F1, nullptr);
  return P;
}

// Euclid's loop on mpz_tdiv_r: the peer of BigIntGCD, step for step.
inline void MpzEuclid(mpz_ptr D, mpz_srcptr A, mpz_srcptr B) {
  mpz_t U, V, R;
  mpz_init_set(U, A);
  mpz_init_set(V, B);
  mpz_init(R);
  mpz_abs(U, U);
  mpz_abs(V, V);
  while (mpz_sgn(V) != 0) {
    mpz_tdiv_r(R, U, V);
    mpz_swap(U, V);
    mpz_swap(V, R);
  }
  mpz_set(D, U);
  mpz_clears(U, V, R, nullptr);
}

}  // namespace BenchInputs
