// Sums and differences of BigInts, on limbs.
#include <utility>

#include "bigarith/arith.h"
#include "bigarith/install.h"
#include "bigarith/words.h"

namespace BigArith {

namespace Detail {

namespace {

// -1, 0 or 1 as |X| is below, equal to or above |Y|.
int CompareMagnitudes(const TBigStruct& X, const TBigStruct& Y) {
  if (X.Len != Y.Len) return X.Len < Y.Len ? -1 : 1;
  for (std::size_t I = X.Len; I-- > 0;)
    if (X.Data[I] != Y.Data[I]) return X.Data[I] < Y.Data[I] ? -1 : 1;
  return 0;
}

}  // namespace

bool TryAdd(BigInt& A, const BigInt& B, const BigInt& C, bool Subtract) {
  const TBigStruct* X = B.Number;
  const TBigStruct* Y = C.Number;
  const std::int8_t YSign = static_cast<std::int8_t>(Subtract ? -Y->Sign : Y->Sign);
  // x + 0 = x; 0 + y = y (and 0 - y = -y).
  if (YSign == 0) {
    A.Assign(B);
    return true;
  }
  if (X->Sign == 0) {
    if (Subtract) {
      Minus(A, C);
    } else {
      A.Assign(C);
    }
    return true;
  }
  const int Order = CompareMagnitudes(*X, *Y);
  const bool SameSign = X->Sign == YSign;
  // x - x = 0.
  if (!SameSign && Order == 0) {
    A.AssignZero();
    return true;
  }
  // The larger magnitude is X, and its sign is the result's.
  std::int8_t Sign = X->Sign;
  if (Order < 0) {
    std::swap(X, Y);
    Sign = YSign;
  }
  const std::size_t XL = LimbsFor(X->Len), YL = LimbsFor(Y->Len);
  Scratch<Limbs::Limb> Work(XL + 1 + YL);
  Limbs::Limb* R = Work.Get();
  Limbs::Limb* S = R + XL + 1;
  ReadLimbs(*X, R);
  ReadLimbs(*Y, S);
  if (SameSign) {
    R[XL] = Limbs::Add(R, R, XL, S, YL);
  } else {
    R[XL] = 0;
    Limbs::Sub(R, R, XL, S, YL);  // no borrow: |X| > |Y|
  }
  return InstallLimbsIfFits(A, Sign, R, XL + 1);
}

}  // namespace Detail

void Add(BigInt& A, const BigInt& B, const BigInt& C) {
  if (!Detail::TryAdd(A, B, C, false)) FatalError(*StdErr, Detail::TooLargeMessage);
}

void Sub(BigInt& A, const BigInt& B, const BigInt& C) {
  if (!Detail::TryAdd(A, B, C, true)) FatalError(*StdErr, Detail::TooLargeMessage);
}

}  // namespace BigArith
