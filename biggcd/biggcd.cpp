#include "biggcd/biggcd.h"

#include <algorithm>
#include <iterator>

#include "bigarith/limbs.h"

namespace BigGCD {

using BigArith::BigInt;
using BigArith::Limbs::Limb;

namespace {

// D := gcd(|U|, |V|) (V not zero), by Euclid's remainder sequence on limbs,
// in a record of its own: the record Euclid's loop on Res would end with when
// every record it meets is its own.
void GcdOfOwnValues(BigInt& D, const BigInt& U, const BigInt& V) {
  if (U.IsZero()) {
    // gcd(0, v) = v (V is not negative): the loop's next step shares V's record.
    D.Assign(V);
    return;
  }
  const std::size_t XL = BigArith::LimbCount(U), YL = BigArith::LimbCount(V);
  const std::size_t Room = std::max(XL, YL) + 1;
  // On the stack for the sizes text gives, from the library's heap beyond.
  Limb Local[128];
  Limb* const Work = 2 * Room <= std::size(Local) ? Local : BigArith::NewLimbs(2 * Room);
  Limb* X = Work;
  Limb* Y = X + Room;
  BigArith::ToLimbs(X, U);
  BigArith::ToLimbs(Y, V);
  std::size_t GL = 0;
  const Limb* G = BigArith::Limbs::Gcd(X, XL, Y, YL, GL);
  BigArith::FromLimbs(D, 1, G, GL);
  if (Work != Local) BigArith::FreeLimbs(Work, 2 * Room);
}

}  // namespace

void BigIntGCD(BigInt& D, const BigInt& A, const BigInt& B) {
  BigInt U;
  BigInt V;
  BigInt R;
  BigArith::AbsValue(U, A);
  BigArith::AbsValue(V, B);
  while (!V.IsZero()) {
    // Only the first steps can leave a caller's record in the result. Once
    // V shares none, and U shares none or is not the shorter (so that its
    // remainder is a new record whatever it shares), the rest of the
    // sequence runs on raw limbs and ends in a record of its own, as the
    // loop would.
    const bool UOwn = U.Number != A.Number && U.Number != B.Number;
    const bool VOwn = V.Number != A.Number && V.Number != B.Number;
    if (VOwn && (UOwn || U.Number->Len >= V.Number->Len)) {
      GcdOfOwnValues(D, U, V);
      U.Done();
      V.Done();
      R.Done();
      return;
    }
    BigArith::Res(R, U, V);
    U.Assign(V);
    V.Assign(R);
  }
  D.Assign(U);
  U.Done();
  V.Done();
  R.Done();
}

}  // namespace BigGCD
