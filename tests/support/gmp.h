// Test helpers: GMP as the independent reference. Without test-framework
// dependencies: the tests, the fuzz targets and the benchmarks share them.
#pragma once

#include <gmp.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "support/random.h"
#include "support/words.h"

namespace TestSupport {

// An mpz_t that cleans up after itself.
class Mpz {
 public:
  Mpz() { mpz_init(V_); }
  explicit Mpz(const std::string& Decimal) { mpz_init_set_str(V_, Decimal.c_str(), 10); }
  ~Mpz() { mpz_clear(V_); }
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;
  mpz_ptr get() { return V_; }
  mpz_srcptr get() const { return V_; }
  operator mpz_ptr() { return V_; }           // NOLINT
  operator mpz_srcptr() const { return V_; }  // NOLINT
  std::string Dec() const { return Str(10); }
  std::string Hex() const { return Str(16); }

 private:
  std::string Str(int Base) const {
    char* P = mpz_get_str(nullptr, Base, V_);
    std::string S(P);
    void (*FreeFn)(void*, std::size_t);
    mp_get_memory_functions(nullptr, nullptr, &FreeFn);
    FreeFn(P, S.size() + 1);
    return S;
  }
  mpz_t V_;
};

// The decimal text of Z.
inline std::string Dec(mpz_srcptr Z) {
  std::string S(mpz_sizeinbase(Z, 10) + 2, '\0');
  mpz_get_str(S.data(), 10, Z);
  S.resize(std::char_traits<char>::length(S.c_str()));
  return S;
}

inline Words WordsOf(mpz_srcptr Z) {
  Words W((mpz_sizeinbase(Z, 2) + 15) / 16);
  std::size_t Count = 0;
  mpz_export(W.data(), &Count, -1, sizeof(std::uint16_t), 0, 0, Z);
  W.resize(Count);
  return W;
}

inline void ToMpz(mpz_ptr Z, std::int8_t Sign, const Words& W) {
  mpz_import(Z, W.size(), -1, sizeof(std::uint16_t), 0, 0, W.data());
  if (Sign < 0) mpz_neg(Z, Z);
}

inline void ToMpz(mpz_ptr Z, const BigArith::BigInt& X) {
  ToMpz(Z, X.Number->Sign, X.Number->Sign == 0 ? Words{} : WordsOf(X));
}

inline void FromMpz(BigArith::BigInt& X, mpz_srcptr Z) {
  SetWords(X, static_cast<std::int8_t>(mpz_sgn(Z)), WordsOf(Z));
}

// A > B (A of 64 n bits or a few fewer) whose top bits are neighbouring
// Fibonacci numbers, now and then disturbed, over random low bits: Euclid's
// quotients are mostly 1 as far as the tops go, so Lehmer steps take long
// runs of them, with matrices of entries near 2^32.
template <class Rng>
void RunOfOnesPair(Rng& R, mpz_ptr A, mpz_ptr B, std::size_t n) {
  mpz_t F0, F1, T;
  mpz_inits(F0, F1, T, nullptr);
  mpz_set_ui(F0, 1 + R() % 3);
  mpz_set_ui(F1, 4 + R() % 2);
  for (int I = static_cast<int>(R() % 120); I > 0; --I) {
    mpz_add(F0, F0, F1);
    mpz_swap(F0, F1);
    if (R() % 16 == 0) mpz_addmul_ui(F1, F0, 1 + R() % 5);
  }
  const std::size_t Bits = mpz_sizeinbase(F1, 2),
                    Shift = 64 * n > Bits + 2 ? 64 * n - Bits - R() % 3 : 0;
  for (mpz_ptr Z : {A, B}) {
    ToMpz(T, 1, RandomWords(R, Shift / 16 + 1));
    mpz_fdiv_r_2exp(T, T, Shift);
    mpz_mul_2exp(Z, Z == A ? F1 : F0, Shift);
    mpz_add(Z, Z, T);
  }
  mpz_clears(F0, F1, T, nullptr);
}

}  // namespace TestSupport
