// Shifts of limb arrays by 1 to 63 bits. The left shift runs from the top
// and the right shift from the bottom, so that each may work in place.
#include <cassert>

#include "bigarith/limbs.h"

namespace BigArith::Limbs {

Limb LShift(Limb* r, const Limb* a, std::size_t n, unsigned cnt) {
  assert(n >= 1 && cnt >= 1 && cnt <= 63);
  const unsigned back = 64 - cnt;
  const Limb out = a[n - 1] >> back;
  for (std::size_t i = n - 1; i > 0; --i)
    r[i] = a[i] << cnt | a[i - 1] >> back;
  r[0] = a[0] << cnt;
  return out;
}

Limb RShift(Limb* r, const Limb* a, std::size_t n, unsigned cnt) {
  assert(n >= 1 && cnt >= 1 && cnt <= 63);
  const unsigned back = 64 - cnt;
  const Limb out = a[0] << back;
  for (std::size_t i = 0; i + 1 < n; ++i)
    r[i] = a[i] >> cnt | a[i + 1] << back;
  r[n - 1] = a[n - 1] >> cnt;
  return out;
}

}  // namespace BigArith::Limbs
