// Sums and differences of BigInts, on the records' words read as limbs,
// written into the target's own array when it holds that alone and has room.
#include <utility>

#include "bigarith/arith.h"
#include "bigarith/install.h"
#include "bigarith/wordloops.h"
#include "bigarith/words.h"

namespace BigArith {

namespace Detail {

namespace {

// A := Sign times X + Y where that may take one word more than the library
// holds: it fits only without a carry out. (A difference never gets here.)
[[gnu::noinline, gnu::cold]] bool LargestSum(BigInt& A, std::int8_t Sign, const TBigStruct& X,
                                             const TBigStruct& Y) {
  Scratch<std::uint16_t> Work(MaxWords + 1);
  const std::size_t Len = AddSubWords<false>(Work.Get(), X.Data, X.Len, Y.Data, Y.Len);
  if (Len > MaxWords) return false;
  PWordArray Words = NewWords(Len);
  CopyWords(Words, Work.Get(), Len);
  InstallOwn(A, Sign, Words, static_cast<std::uint16_t>(Len), static_cast<std::uint16_t>(Len));
  return true;
}

// A := Sign times X + Y (X at least as long as Y), or X - Y (X the larger)
// when Subtract.
template <bool Subtract>
[[gnu::always_inline]] inline bool SumOrDifference(BigInt& A, std::int8_t Sign, const TBigStruct& X,
                                                   const TBigStruct& Y) {
  const std::size_t XN = X.Len, YN = Y.Len;
  const std::size_t Bound = Subtract ? XN : XN + 1;  // words the result may take
  if (!Subtract && Bound > MaxWords) [[unlikely]]
    return LargestSum(A, Sign, X, Y);
  // In the target's own array when it has room: the operands are read a
  // limb at a time just before that limb is written, so either may be the
  // target's. Otherwise in a new array of whole limbs.
  PWordArray Own = OwnArray(A, Bound);
  PWordArray R = Own != nullptr ? Own : NewWords(RoundedWords(Bound));
  const std::size_t Len = XN == YN && XN >= 4 ? AddSubEqualWords<Subtract>(R, X.Data, Y.Data, XN)
                                              : AddSubWords<Subtract>(R, X.Data, XN, Y.Data, YN);
  if (Own != nullptr) {
    A.Number->Sign = Sign;
    A.Number->Len = static_cast<std::uint16_t>(Len);
  } else {
    InstallOwn(A, Sign, R, static_cast<std::uint16_t>(Len), RoundedWords(Bound));
  }
  return true;
}

// A := B + C, or B - C when Subtract; false when the result would not fit.
template <bool Subtract>
[[gnu::always_inline]] inline bool AddInto(BigInt& A, const BigInt& B, const BigInt& C) {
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
  // The larger magnitude is X, and its sign is the result's; a sum needs
  // only the longer.
  if (X->Sign == YSign) {
    if (X->Len < Y->Len) std::swap(X, Y);
    return SumOrDifference<false>(A, YSign, *X, *Y);
  }
  const int Order = CompareMagnitudes(*X, *Y);
  // x - x = 0.
  if (Order == 0) {
    A.AssignZero();
    return true;
  }
  if (Order < 0) return SumOrDifference<true>(A, YSign, *Y, *X);
  return SumOrDifference<true>(A, X->Sign, *X, *Y);
}

[[gnu::noinline, gnu::cold]] void TooLarge() {
  FatalError(*StdErr, TooLargeMessage);
}

}  // namespace

bool TryAdd(BigInt& A, const BigInt& B, const BigInt& C, bool Subtract) {
  return Subtract ? AddInto<true>(A, B, C) : AddInto<false>(A, B, C);
}

}  // namespace Detail

void Add(BigInt& A, const BigInt& B, const BigInt& C) {
  if (!Detail::AddInto<false>(A, B, C)) Detail::TooLarge();
}

void Sub(BigInt& A, const BigInt& B, const BigInt& C) {
  if (!Detail::AddInto<true>(A, B, C)) Detail::TooLarge();
}

}  // namespace BigArith
