// Comparison of limb arrays, and their length without zero top limbs.
#include "bigarith/limbs.h"

namespace BigArith::Limbs {

int Cmp(const Limb* a, const Limb* b, std::size_t n) {
  for (std::size_t i = n; i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

std::size_t Normalized(const Limb* a, std::size_t n) {
  while (n > 0 && a[n - 1] == 0)
    --n;
  return n;
}

}  // namespace BigArith::Limbs
