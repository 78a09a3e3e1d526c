// Quotient and remainder of two BigInts.
//
// Everything needed from the operands is read before any target is changed,
// so a target may be an operand itself.
#include "bigarith/arith.h"
#include "bigarith/bigarith.h"
#include "bigarith/divkernels.h"
#include "bigarith/install.h"
#include "bigarith/words.h"

namespace BigArith {

using Detail::NewWords;

namespace {

// Where a result of Len words, kept in an array of MemLen words, goes: the
// target's own array when the target alone holds its record and that array
// has exactly MemLen words, so that the result has the shape a new record
// would give it and no block changes hands (a loop dividing into the same
// targets allocates nothing); otherwise a new array, or none for zero.
class ResultWords {
 public:
  ResultWords(BigInt* T, std::uint16_t Len, std::uint16_t MemLen)
      : T_(T), Len_(Len), MemLen_(MemLen) {
    TBigStruct* Rec = T->Number;
    if (Len != 0 && Detail::HoldsAlone(*T) && Rec->Data != nullptr && Rec->MemLen == MemLen) {
      Words_ = Rec->Data;
      InPlace_ = true;
    } else {
      Words_ = Len != 0 ? NewWords(MemLen) : nullptr;
    }
  }
  PWordArray Get() const { return Words_; }
  std::uint16_t Len() const { return Len_; }
  // T := Sign times the result.
  void Finish(std::int8_t Sign) {
    if (InPlace_) {
      T_->Number->Sign = Sign;
      T_->Number->Len = Len_;
    } else if (Len_ == 0) {
      T_->AssignZero();
    } else {
      T_->_NewNumber(Sign, Words_, Len_, MemLen_);
    }
  }

 private:
  BigInt* T_;
  std::uint16_t Len_, MemLen_;
  PWordArray Words_;
  bool InPlace_ = false;
};

}  // namespace

// The division proper. A null A means that only the remainder is wanted, a
// null Res only the quotient; what is not wanted is not built. Both results
// are computed before either is installed, so a target may be an operand.
bool Detail::TryDivide(BigInt* A, const BigInt& B, const BigInt& C, BigInt* Res) {
  const std::uint16_t BLen = B.Number->Len;
  const std::uint16_t CLen = C.Number->Len;
  const std::int8_t BSign = B.Number->Sign;
  const std::int8_t CSign = C.Number->Sign;

  // x / 0: refused, with both targets as they were.
  if (CSign == 0) return false;

  // 0 / y = 0 remainder 0.
  if (BSign == 0) {
    if (A != nullptr) A->AssignZero();
    if (Res != nullptr) Res->AssignZero();
    return true;
  }

  // |x| < |y| by length: quotient 0, the remainder shares the dividend's
  // record. When the quotient target is the dividend itself, a share taken
  // first keeps the record alive through A->AssignZero.
  if (BLen < CLen) {
    if (A != nullptr && A == &B && Res != nullptr) {
      const BigInt Dividend(B);
      A->AssignZero();
      Res->Assign(Dividend);
    } else {
      if (A != nullptr) A->AssignZero();
      if (Res != nullptr) Res->Assign(B);
    }
    return true;
  }

  const auto QSign = static_cast<std::int8_t>(BSign * CSign);
  if (CLen == 1) {
    // One-word divisor: short division on the limbs of the dividend. The
    // quotient keeps a working array of BLen words.
    const std::size_t UL = LimbsFor(BLen);
    Scratch<Limbs::Limb> Work(UL);
    Limbs::Limb* U = Work.Get();
    ReadLimbs(*B.Number, U);
    const std::uint16_t RWord = static_cast<std::uint16_t>(
        Limbs::DivRem1(A != nullptr ? U : nullptr, U, UL, C.Number->Data[0]));
    if (A != nullptr) {
      ResultWords Q(A, static_cast<std::uint16_t>(WordsInLimbs(U, UL)), BLen);
      LimbsToWords(U, Q.Get(), Q.Len());
      Q.Finish(QSign);
    }
    if (Res != nullptr) {
      ResultWords R(Res, RWord != 0 ? 1 : 0, 1);
      if (RWord != 0) R.Get()[0] = RWord;
      R.Finish(BSign);
    }
  } else {
    // Long division on limb copies. The quotient keeps an array of
    // BLen - CLen + 1 words, the remainder gets one of its exact size.
    const std::size_t UL = LimbsFor(BLen), VL = LimbsFor(CLen), QL = UL - VL + 1;
    Scratch<Limbs::Limb> Work(UL + 1 + VL + QL);
    Limbs::Limb* U = Work.Get();
    Limbs::Limb* V = U + UL + 1;
    Limbs::Limb* QLimbs = V + VL;
    ReadLimbs(*B.Number, U);
    ReadLimbs(*C.Number, V);
    const std::size_t RL = Limbs::DivRem(A != nullptr ? QLimbs : nullptr, U, UL, V, VL);
    if (A != nullptr) {
      ResultWords Q(A, static_cast<std::uint16_t>(WordsInLimbs(QLimbs, QL)),
                    static_cast<std::uint16_t>(BLen - CLen + 1));
      LimbsToWords(QLimbs, Q.Get(), Q.Len());
      Q.Finish(QSign);
    }
    if (Res != nullptr) {
      const auto RLen = static_cast<std::uint16_t>(WordsInLimbs(U, RL));
      ResultWords R(Res, RLen, RLen);
      LimbsToWords(U, R.Get(), RLen);
      R.Finish(BSign);
    }
  }
  return true;
}

void Divide(BigInt& A, const BigInt& B, const BigInt& C, BigInt& Res) {
  // When both targets are one object it receives the remainder.
  if (!Detail::TryDivide(&A == &Res ? nullptr : &A, B, C, &Res)) {
    FatalError(*StdErr, "Divide by zero");
  }
}

// The remainder alone: the quotient, which would be thrown away at once, is
// never built.
void Res(BigInt& R, const BigInt& B, const BigInt& C) {
  if (!Detail::TryDivide(nullptr, B, C, &R)) FatalError(*StdErr, "Divide by zero");
}

}  // namespace BigArith
