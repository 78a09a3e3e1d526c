// Test helper without test-framework dependencies (and without GMP): the
// random magnitudes of the randomized tests, for every test that needs one.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <random>

#include "support/words.h"

namespace TestSupport {

// The seed for randomized tests: BIGARITH_TEST_SEED when set, a fixed default
// otherwise, so every run is reproducible.
inline std::uint64_t TestSeed() {
  const char* S = std::getenv("BIGARITH_TEST_SEED");
  return S != nullptr ? std::strtoull(S, nullptr, 10) : 20261221u;
}

// Random magnitudes of Len words (top word non-zero) with long runs of 0x0000
// and 0xFFFF words, which uniform words almost never give.
inline Words RandomWords(std::mt19937_64& Rng, std::size_t Len) {
  Words W(Len);
  std::size_t I = 0;
  while (I < Len) {
    std::size_t Run = 1 + Rng() % 8;
    unsigned Kind = Rng() % 4;
    for (std::size_t K = 0; K < Run && I < Len; ++K, ++I) {
      W[I] = Kind == 0 ? 0 : Kind == 1 ? 0xFFFF : static_cast<std::uint16_t>(Rng());
    }
  }
  if (Len > 0 && W[Len - 1] == 0) W[Len - 1] = static_cast<std::uint16_t>(1 + Rng() % 0xFFFF);
  return W;
}

}  // namespace TestSupport
