// Words to limbs and back, and the decimal reader of the text entries.
#include "bigarith/limbkernels.h"

#include <bit>
#include <cstring>

#include "bigarith/bdnkernels.h"
#include "bigarith/wordloops.h"

namespace BigArith::Detail {

using Limb = std::uint64_t;

// On little-endian machines four words are the bytes of their limb, so both
// moves are one copy.
void WordsToLimbs(const std::uint16_t* a, std::size_t n, Limb* l) {
  if constexpr (std::endian::native == std::endian::little) {
    if (n == 0) return;
    l[(n - 1) / 4] = 0;  // the top limb's missing words
    std::memcpy(l, a, n * sizeof *a);
  } else {
    for (std::size_t i = 0; 4 * i < n; ++i)
      l[i] = LoadLimb(a, n, i);
  }
}

std::size_t WordsInLimbs(const Limb* l, std::size_t count) {
  count = Limbs::Normalized(l, count);
  if (count == 0) return 0;
  return 4 * (count - 1) + (std::bit_width(l[count - 1]) + 15) / 16;
}

void LimbsToWords(const Limb* l, PWordArray b, std::size_t m) {
  if constexpr (std::endian::native == std::endian::little) {
    if (m != 0) std::memcpy(b, l, m * sizeof *b);
  } else {
    for (std::size_t i = 0; 4 * i < m; ++i)
      StoreLimb(b, m, i, l[i]);
  }
}

bool DecimalToLimbs(std::string_view Digits, std::uint64_t* l, std::size_t& count) {
  return Limbs::FromDecimal(l, Digits, count);
}

}  // namespace BigArith::Detail
