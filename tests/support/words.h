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

// The product of two magnitudes, schoolbook, without leading zero words.
inline Words Multiply(const Words& A, const Words& B) {
  Words P(A.size() + B.size(), 0);
  for (std::size_t I = 0; I < A.size(); ++I) {
    std::uint32_t Carry = 0;
    for (std::size_t J = 0; J < B.size(); ++J) {
      const std::uint32_t T = static_cast<std::uint32_t>(A[I]) * B[J] + P[I + J] + Carry;
      P[I + J] = static_cast<std::uint16_t>(T);
      Carry = T >> 16;
    }
    for (std::size_t K = I + B.size(); Carry != 0; ++K) {
      const std::uint32_t T = static_cast<std::uint32_t>(P[K]) + Carry;
      P[K] = static_cast<std::uint16_t>(T);
      Carry = T >> 16;
    }
  }
  while (!P.empty() && P.back() == 0)
    P.pop_back();
  return P;
}

// Drops leading zero words.
inline Words Normalised(Words W) {
  while (!W.empty() && W.back() == 0)
    W.pop_back();
  return W;
}

}  // namespace TestSupport
