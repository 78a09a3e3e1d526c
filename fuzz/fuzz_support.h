// Shared by the fuzz targets: hooks that collect text, GMP conversions, and a
// check that stops the run with a message.
#pragma once

#include <gmp.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bigarith/bigarith.h"
#include "platform/heap.h"

namespace FuzzSupport {

inline std::string Written;
inline std::string Warned;

inline void CollectWrite(BigArith::TextStream&, const BigArith::ShortString& S) {
  Written += S.View();
}
inline void CollectWarning(BigArith::TextStream&, const BigArith::ShortString& S) {
  Warned += S.View();
  Warned += '\n';
}
inline void CollectFatal(BigArith::TextStream&, const BigArith::ShortString& S) {
  Warned += "fatal:";
  Warned += S.View();
  Warned += '\n';
}

// Routes the library's text into the strings above.
inline void InstallHooks() {
  BigArith::WriteString = CollectWrite;
  BigArith::Warning = CollectWarning;
  BigArith::FatalError = CollectFatal;
}

[[noreturn]] inline void Fail(const std::string& What) {
  std::fprintf(stderr, "MISMATCH: %s\n", What.c_str());
  std::abort();
}

inline void Check(bool Ok, const std::string& What) {
  if (!Ok) Fail(What);
}

inline std::string Text(const BigArith::BigInt& X) {
  Written.clear();
  X.BigIntWrite(BigArith::Output);
  return Written;
}

inline std::string Dec(mpz_srcptr Z) {
  char* P = mpz_get_str(nullptr, 10, Z);
  std::string S(P);
  void (*FreeFn)(void*, size_t);
  mp_get_memory_functions(nullptr, nullptr, &FreeFn);
  FreeFn(P, S.size() + 1);
  return S;
}

inline void ToMpz(mpz_ptr Z, const BigArith::BigInt& X) {
  const BigArith::TBigStruct& R = *X.Number;
  mpz_import(Z, R.Len, -1, 2, 0, 0, R.Data);
  if (R.Sign < 0) mpz_neg(Z, Z);
}

// An optional sign and 1 or more decimal digits, nothing else.
inline bool PlainDecimal(std::string_view T) {
  if (!T.empty() && (T[0] == '+' || T[0] == '-')) T.remove_prefix(1);
  if (T.empty()) return false;
  for (char C : T)
    if (C < '0' || C > '9') return false;
  return true;
}

// What BigIntWrite may give: 0, or an optional "-" and digits without a leading zero.
inline bool WellWritten(std::string_view T) {
  if (T == "0") return true;
  if (!T.empty() && T[0] == '-') T.remove_prefix(1);
  if (T.empty() || T[0] == '0') return false;
  for (char C : T)
    if (C < '0' || C > '9') return false;
  return true;
}

// Every block taken since Mark came back, with its own size.
struct LedgerMark {
  BigArith::Platform::HeapLedger Start = BigArith::Platform::Ledger();
  void CheckBalanced() const {
    const BigArith::Platform::HeapLedger End = BigArith::Platform::Ledger();
    Check(End.LiveBlocks == Start.LiveBlocks && End.LiveBytes == Start.LiveBytes,
          "heap blocks leaked");
  }
};

}  // namespace FuzzSupport
