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

using Detail::FreeWords;
using Detail::NewWords;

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

  PWordArray Q = nullptr, R = nullptr;
  std::uint16_t QLen = 0, QWords = 0, RLen = 0;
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
      QWords = BLen;
      QLen = static_cast<std::uint16_t>(WordsInLimbs(U, UL));
      Q = NewWords(QWords);
      LimbsToWords(U, Q, QLen);
    }
    if (RWord != 0 && Res != nullptr) {
      RLen = 1;
      R = NewWords(1);
      R[0] = RWord;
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
    if (Res != nullptr) {
      RLen = static_cast<std::uint16_t>(WordsInLimbs(U, RL));
      if (RLen != 0) {
        R = NewWords(RLen);
        LimbsToWords(U, R, RLen);
      }
    }
    if (A != nullptr) {
      QWords = static_cast<std::uint16_t>(BLen - CLen + 1);
      QLen = static_cast<std::uint16_t>(WordsInLimbs(QLimbs, QL));
      Q = NewWords(QWords);
      LimbsToWords(QLimbs, Q, QLen);
    }
  }
  if (A != nullptr) Install(*A, static_cast<std::int8_t>(BSign * CSign), Q, QLen, QWords);
  if (Res != nullptr) Install(*Res, BSign, R, RLen, RLen);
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
