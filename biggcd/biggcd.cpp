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
    // neither working value shares one, the rest of the sequence runs on
    // raw limbs and ends in a record of its own, as the loop would.
    if (U.Number != A.Number && U.Number != B.Number && V.Number != A.Number &&
        V.Number != B.Number) {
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
