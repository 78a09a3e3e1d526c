// Test helper without test-framework dependencies: the 16-bit long-division
// kernel on copies of word vectors.
#pragma once

#include <cstdint>

#include "bigarith/divkernels.h"
#include "bigarith/limbkernels.h"
#include "support/words.h"

namespace TestSupport {

struct KernelResult {
  Words Q, R;
};

inline KernelResult LongDivide(Words U, Words V) {
  const std::uint16_t M = static_cast<std::uint16_t>(U.size());
  const std::uint16_t N = static_cast<std::uint16_t>(V.size());
  U.push_back(0x5A5A);  // working word
  Words Q(M - N + 1, 0x5A5A);
  std::uint16_t L = 0;
  const std::uint16_t RLen = BigArith::_DoDiv(U.data(), V.data(), Q.data(), M, N, L);
  Q.resize(L);
  U.resize(RLen);
  return {Q, U};
}

}  // namespace TestSupport
