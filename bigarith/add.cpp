// Sums and differences of BigInts, on the records' words read as limbs,
// written into the target's own array when it holds that alone and has room.
#include <utility>

#include "bigarith/arith.h"
#include "bigarith/install.h"
#include "bigarith/wordloops.h"
#include "bigarith/words.h"

namespace BigArith {

namespace Detail {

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
  const std::size_t XN = X->Len, YN = Y->Len;
  const std::size_t Bound = SameSign ? XN + 1 : XN;  // words the result may take
  const auto Run = [&](PWordArray R, std::size_t RN) {
    return SameSign ? AddSubWords<false>(R, RN, X->Data, XN, Y->Data, YN)
                    : AddSubWords<true>(R, RN, X->Data, XN, Y->Data, YN);
  };
  if (Bound > MaxWords) {
    // A sum of the largest length: it fits only without a carry out.
    Scratch<std::uint16_t> Work(Bound);
    const std::size_t Len = Run(Work.Get(), Bound);
    if (Len > MaxWords) return false;
    PWordArray Words = NewWords(Len);
    CopyWords(Words, Work.Get(), Len);
    InstallOwn(A, Sign, Words, static_cast<std::uint16_t>(Len), static_cast<std::uint16_t>(Len));
    return true;
  }
  // In the target's own array when it has room: the operands are read a
  // limb at a time just before that limb is written, so either may be the
  // target's.
  if (PWordArray Own = OwnArray(A, Bound)) {
    const std::size_t Len = Run(Own, A.Number->MemLen);
    A.Number->Sign = Sign;
    A.Number->Len = static_cast<std::uint16_t>(Len);
    return true;
  }
  const std::uint16_t MemLen = RoundedWords(Bound);
  PWordArray Words = NewWords(MemLen);
  const std::size_t Len = Run(Words, MemLen);
  InstallOwn(A, Sign, Words, static_cast<std::uint16_t>(Len), MemLen);
  return true;
}

}  // namespace Detail

void Add(BigInt& A, const BigInt& B, const BigInt& C) {
  if (!Detail::TryAdd(A, B, C, false)) FatalError(*StdErr, Detail::TooLargeMessage);
}

void Sub(BigInt& A, const BigInt& B, const BigInt& C) {
  if (!Detail::TryAdd(A, B, C, true)) FatalError(*StdErr, Detail::TooLargeMessage);
}

}  // namespace BigArith
