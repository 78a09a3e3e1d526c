// Test helpers without test-framework dependencies: build numbers from
// words through the library's own entry point, and read their words back.
// Shared by the tests and the fuzz targets.
#pragma once

#include <cstdint>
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

}  // namespace TestSupport
