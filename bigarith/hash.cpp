// std::hash<BigInt>: a hash of the sign and the words of the magnitude, which
// are the same for equal values in any record (zero and the top word are
// canonical).
#include "bigarith/cxx.h"

namespace BigArith {

std::size_t Hash(const BigInt& X) noexcept {
  const TBigStruct& R = *X.Number;
  std::uint64_t H = 0x9E3779B97F4A7C15u * static_cast<std::uint64_t>(R.Sign + 2);
  for (std::size_t I = 0; I < R.Len; I += 4) {
    std::uint64_t Limb = 0;
    for (std::size_t K = I; K < I + 4 && K < R.Len; ++K)
      Limb |= std::uint64_t{R.Data[K]} << (16 * (K - I));
    H = (H ^ Limb) * 0xFF51AFD7ED558CCDu;
    H ^= H >> 32;
  }
  H = (H ^ R.Len) * 0xC4CEB9FE1A85EC53u;
  return static_cast<std::size_t>(H ^ (H >> 29));
}

}  // namespace BigArith
