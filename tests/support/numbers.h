// Test helpers: build numbers from words, look into records, talk to GMP.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bigarith/bigarith.h"
#include "bigarith/words.h"

namespace TestSupport {

using BigArith::BigInt;
using Words = std::vector<std::uint16_t>;

// Installs Sign and the magnitude W (least significant first; top word
// non-zero) into X, through the library's own entry point.
inline void SetWords(BigInt& X, std::int8_t Sign, const Words& W) {
  if (W.empty() || Sign == 0) {
    X.AssignZero();
    return;
  }
  BigArith::PWordArray P = BigArith::Detail::NewWords(W.size());
  for (std::size_t I = 0; I < W.size(); ++I)
    P[I] = W[I];
  X._NewNumber(Sign, P, static_cast<std::uint16_t>(W.size()), static_cast<std::uint16_t>(W.size()));
}

inline Words WordsOf(const BigInt& X) {
  return Words(X.Number->Data, X.Number->Data + X.Number->Len);
}

// Drops leading zero words.
inline Words Normalised(Words W) {
  while (!W.empty() && W.back() == 0)
    W.pop_back();
  return W;
}

// The record invariants: zero is canonical, a non-zero top word is non-zero.
inline ::testing::AssertionResult WellFormed(const BigInt& X) {
  const BigArith::TBigStruct* R = X.Number;
  if (R == nullptr) return ::testing::AssertionFailure() << "no record";
  if (R->Sign == 0) {
    if (R->Data != nullptr || R->Len != 0 || R->MemLen != 0)
      return ::testing::AssertionFailure() << "zero is not canonical";
    return ::testing::AssertionSuccess();
  }
  if (R->Sign != 1 && R->Sign != -1) return ::testing::AssertionFailure() << "bad sign";
  if (R->Len == 0 || R->Data == nullptr) return ::testing::AssertionFailure() << "empty non-zero";
  if (R->MemLen < R->Len) return ::testing::AssertionFailure() << "MemLen below Len";
  if (R->Data[R->Len - 1] == 0) return ::testing::AssertionFailure() << "top word is zero";
  if (R->Refs == 0) return ::testing::AssertionFailure() << "no shares";
  return ::testing::AssertionSuccess();
}

}  // namespace TestSupport
