// Products of BigInts, on limbs; a number times itself is squared. The
// product goes into the target's own array when it holds that alone and has
// room.
#include <utility>

#include "bigarith/arith.h"
#include "bigarith/install.h"
#include "bigarith/words.h"

namespace BigArith {

namespace Detail {

bool TryMul(BigInt& A, const BigInt& B, const BigInt& C) {
  const TBigStruct* X = B.Number;
  const TBigStruct* Y = C.Number;
  if (X->Sign == 0 || Y->Sign == 0) {
    A.AssignZero();
    return true;
  }
  // A product has at least XLen + YLen - 1 words.
  if (std::size_t{X->Len} + Y->Len - 1 > MaxWords) return false;
  const std::int8_t Sign = static_cast<std::int8_t>(X->Sign * Y->Sign);
  if (X->Len < Y->Len) std::swap(X, Y);
  const std::size_t XL = LimbsFor(X->Len), YL = LimbsFor(Y->Len);
  const bool Square = X == Y;
  const std::size_t Need = Square ? Limbs::SqrScratch(XL) : Limbs::MulScratch(XL, YL);
  Scratch<Limbs::Limb> Work(XL + (Square ? 0 : YL) + XL + YL + Need);
  Limbs::Limb* P = Work.Get();
  Limbs::Limb* Q = P + XL;
  Limbs::Limb* R = Q + (Square ? 0 : YL);
  Limbs::Limb* S = R + XL + YL;
  ReadLimbs(*X, P);
  if (Square) {
    Limbs::Sqr(R, P, XL, S);
  } else {
    ReadLimbs(*Y, Q);
    Limbs::Mul(R, P, XL, Q, YL, S);
  }
  const std::size_t Len = WordsInLimbs(R, XL + YL);
  if (Len > MaxWords) return false;
  // The operands are read: the target's own array may take the product.
  if (PWordArray Own = OwnArray(A, Len)) {
    LimbsToWords(R, Own, Len);
    A.Number->Sign = Sign;
    A.Number->Len = static_cast<std::uint16_t>(Len);
    return true;
  }
  const std::uint16_t MemLen = RoundedWords(Len);
  PWordArray Words = NewWords(MemLen);
  LimbsToWords(R, Words, Len);
  InstallOwn(A, Sign, Words, static_cast<std::uint16_t>(Len), MemLen);
  return true;
}

}  // namespace Detail

void Mul(BigInt& A, const BigInt& B, const BigInt& C) {
  if (!Detail::TryMul(A, B, C)) FatalError(*StdErr, Detail::TooLargeMessage);
}

}  // namespace BigArith
