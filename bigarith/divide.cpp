// Quotient and remainder of two BigInts.
//
// Everything needed from the operands is read before any target is changed,
// so a target may be an operand itself.
#include "bigarith/bigarith.h"
#include "bigarith/divkernels.h"
#include "bigarith/install.h"
#include "bigarith/limbkernels.h"
#include "bigarith/words.h"

namespace BigArith {

using Detail::FreeWords;
using Detail::NewWords;

namespace {

// The division proper. A null A means that only the remainder is wanted, so
// no quotient is built at all. Both results are computed before either is
// installed, so a target may be an operand.
void DivideInto(BigInt* A, const BigInt& B, const BigInt& C, BigInt& Res) {
  const std::uint16_t BLen = B.Number->Len;
  const std::uint16_t CLen = C.Number->Len;
  const std::int8_t BSign = B.Number->Sign;
  const std::int8_t CSign = C.Number->Sign;

  // x / 0: fatal; a hook that returns leaves both targets as they were.
  if (CSign == 0) {
    FatalError(*StdErr, "Divide by zero");
    return;
  }

  // 0 / y = 0 remainder 0.
  if (BSign == 0) {
    if (A != nullptr) A->AssignZero();
    Res.AssignZero();
    return;
  }

  // |x| < |y| by length: quotient 0, the remainder shares the dividend's record.
  if (BLen < CLen) {
    const BigInt Dividend(B);  // a share that survives A->AssignZero when A is B
    if (A != nullptr) A->AssignZero();
    Res.Assign(Dividend);
    return;
  }

  PWordArray Q = nullptr, R = nullptr;
  std::uint16_t QLen = 0, QWords = 0, RLen = 0;
  if (CLen == 1) {
    // One-word divisor: short division, reading the dividend in place. The
    // quotient keeps its working array of BLen words.
    QWords = BLen;
    Detail::Scratch<std::uint16_t> Unwanted(A != nullptr ? 0 : BLen);
    if (A != nullptr) Q = NewWords(QWords);
    const std::uint16_t RWord = _DoDivideByWord(B.Number->Data, A != nullptr ? Q : Unwanted.Get(),
                                                BLen, C.Number->Data[0], QLen);
    if (RWord != 0) {
      RLen = 1;
      R = NewWords(1);
      R[0] = RWord;
    }
  } else {
    // Long division on copies in 64-bit limbs. The quotient keeps an array
    // of BLen - CLen + 1 words, the remainder gets one of its exact size.
    const std::size_t UL = (BLen + 3u) / 4, VL = (CLen + 3u) / 4, QL = UL - VL + 1;
    Detail::Scratch<std::uint64_t> Work(UL + 1 + VL + QL);
    std::uint64_t* U = Work.Get();
    std::uint64_t* V = U + UL + 1;
    std::uint64_t* QLimbs = V + VL;
    Detail::WordsToLimbs(B.Number->Data, BLen, U);
    Detail::WordsToLimbs(C.Number->Data, CLen, V);
    const std::size_t RL = Detail::DivLimbs(U, UL, V, VL, A != nullptr ? QLimbs : nullptr);
    RLen = Detail::WordsInLimbs(U, RL);
    if (RLen != 0) {
      R = NewWords(RLen);
      Detail::LimbsToWords(U, R, RLen);
    }
    if (A != nullptr) {
      QWords = static_cast<std::uint16_t>(BLen - CLen + 1);
      QLen = Detail::WordsInLimbs(QLimbs, QL);
      Q = NewWords(QWords);
      Detail::LimbsToWords(QLimbs, Q, QLen);
    }
  }
  if (A != nullptr) Detail::Install(*A, static_cast<std::int8_t>(BSign * CSign), Q, QLen, QWords);
  Detail::Install(Res, BSign, R, RLen, RLen);
}

}  // namespace

void Divide(BigInt& A, const BigInt& B, const BigInt& C, BigInt& Res) {
  // When both targets are one object it receives the remainder.
  DivideInto(&A == &Res ? nullptr : &A, B, C, Res);
}

// The remainder alone: the quotient, which would be thrown away at once, is
// never built.
void Res(BigInt& R, const BigInt& B, const BigInt& C) {
  DivideInto(nullptr, B, C, R);
}

}  // namespace BigArith
