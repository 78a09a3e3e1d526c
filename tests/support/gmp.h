// Test helpers: GMP as the independent reference. Without test-framework
// dependencies: the tests, the fuzz targets and the benchmarks share them.
#pragma once

#include <gmp.h>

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

}  // namespace TestSupport
