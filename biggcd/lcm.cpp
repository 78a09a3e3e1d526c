// The least common multiple: |A| / gcd(A, B) * |B|.
#include "biggcd/biggcd.h"

namespace BigGCD {

using BigArith::BigInt;

void Lcm(BigInt& L, const BigInt& A, const BigInt& B) {
  if (A.IsZero() || B.IsZero()) {
    L.AssignZero();
    return;
  }
  BigInt G, Q, R, AbsB, P;
  BigIntGCD(G, A, B);
  BigArith::Divide(Q, A, G, R);
  BigArith::AbsValue(Q, Q);
  BigArith::AbsValue(AbsB, B);
  // P stays zero only when the product is too large and a replaced
  // FatalError hook returned: L is then left as it was.
  BigArith::Mul(P, Q, AbsB);
  if (!P.IsZero()) L.Assign(P);
}

}  // namespace BigGCD
