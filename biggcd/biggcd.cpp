#include "biggcd/biggcd.h"

#include "bigarith/euclid.h"

namespace BigGCD {

using BigArith::BigInt;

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
      BigArith::Detail::GcdOfOwnValues(D, U, V);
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
