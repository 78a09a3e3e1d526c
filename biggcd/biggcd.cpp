#include "biggcd/biggcd.h"

namespace BigGCD {

using BigArith::BigInt;

void BigIntGCD(BigInt& D, const BigInt& A, const BigInt& B) {
  BigInt U;
  BigInt V;
  BigInt R;
  BigArith::AbsValue(U, A);
  BigArith::AbsValue(V, B);
  while (!V.IsZero()) {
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
