// The benchmarks' inputs, fixed and seeded, and the peer Euclid loop on GMP:
// shared by the timed benchmarks, the instruction counts and the Python
// peers (bigarith_count prints them). Every gcd row runs over a set of
// different pairs, never one pair again and again: the branch predictor
// would learn a repeated pair, and GMP is markedly faster on one. The sets
// are large, too: a processor's predictor can learn the quotients of a few
// dozen pairs gone through in turn (64 pairs of 80 digits, some 8000
// quotients, made both gcds here two to three times as fast as on fresh
// pairs),
// so each set holds some 100,000 quotients or more, as fresh as a
// program's own numbers would be.
#pragma once

#include <gmp.h>

#include <map>
#include <random>
#include <string>
#include <vector>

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
using Pairs = std::vector<Pair>;

inline Pair RandomPair(std::size_t Digits, unsigned Seed) {
  std::mt19937_64 Rng(Seed);
  return {RandomDigits(Rng, Digits), RandomDigits(Rng, Digits)};
}

// Count different pairs of Digits-digit numbers.
inline Pairs RandomPairs(std::size_t Digits, unsigned Seed, std::size_t Count) {
  std::mt19937_64 Rng(Seed);
  Pairs P;
  for (std::size_t I = 0; I < Count; ++I)
    P.push_back({RandomDigits(Rng, Digits), RandomDigits(Rng, Digits)});
  return P;
}

// The division rows' 16 different pairs: a 255-digit dividend, a 128-digit
// divisor.
inline Pairs DividePairs() {
  std::mt19937_64 Rng(47);
  Pairs P;
  for (int I = 0; I < 16; ++I) {
    std::string A = RandomDigits(Rng, 255);
    P.push_back({std::move(A), RandomDigits(Rng, 128)});
  }
  return P;
}

// The Count pairs of neighbouring Fibonacci numbers (the most Euclid steps
// for their size) below Digits + 1 digits, largest first: 255 digits gives
// 248 to 255 digits for 32 pairs.
inline Pairs FibonacciPairs(std::size_t Digits, std::size_t Count) {
  TestSupport::Mpz F0, F1;
  mpz_set_ui(F0, 1);
  mpz_set_ui(F1, 1);
  std::vector<std::string> F;
  while (mpz_sizeinbase(F1, 10) <= Digits + 1) {
    F.push_back(F1.Dec());
    mpz_add(F0, F0, F1);
    mpz_swap(F0, F1);
  }
  while (!F.empty() && F.back().size() > Digits)
    F.pop_back();
  Pairs P;
  for (std::size_t I = F.size() - 1; I > 0 && P.size() < Count; --I)
    P.push_back({F[I], F[I - 1]});
  return P;
}

// The gcd rows, by name: each a set of pairs.
inline const std::map<std::string, Pairs>& GcdInputs() {
  static const std::map<std::string, Pairs> Rows = {
      {"GCD 20 digits", RandomPairs(20, 1, 4096)},
      {"GCD 80 digits", RandomPairs(80, 2, 2048)},
      {"GCD 255 digits", RandomPairs(255, 3, 512)},
      {"GCD Fibonacci 255 digits", FibonacciPairs(255, 32)},
      {"GCD 1000 digits", RandomPairs(1000, 4, 128)},
      {"GCD 5000 digits", RandomPairs(5000, 5, 32)},
      {"GCD 20000 digits", RandomPairs(20000, 6, 8)},
      {"GCD 50000 digits", RandomPairs(50000, 7, 4)},
      {"GCD 100000 digits", RandomPairs(100000, 8, 4)},
  };
  return Rows;
}

// The text rows' inputs: different 255-digit numbers.
inline std::vector<std::string> TextInputs() {
  std::mt19937_64 Rng(31);
  std::vector<std::string> T;
  for (int I = 0; I < 64; ++I)
    T.push_back(RandomDigits(Rng, 255));
  return T;
}

// Euclid's loop on mpz_tdiv_r: the peer of BigIntGCD, step for step.
inline void MpzEuclid(mpz_ptr D, mpz_srcptr A, mpz_srcptr B) {
  TestSupport::Mpz U, V, R;
  mpz_abs(U, A);
  mpz_abs(V, B);
  while (mpz_sgn(V.get()) != 0) {
    mpz_tdiv_r(R, U, V);
    mpz_swap(U, V);
    mpz_swap(V, R);
  }
  mpz_set(D, U);
}

}  // namespace BenchInputs
