// Quotient and remainder of two BigInts.
//
// Everything needed from the operands is read before any target is changed,
// so a target may be an operand itself.
#include "bigarith/bigarith.h"
#include "bigarith/divkernels.h"
#include "bigarith/words.h"

namespace BigArith {

using Detail::CopyWords;
using Detail::FreeWords;
using Detail::NewWords;

void Divide(BigInt& A, const BigInt& B, const BigInt& C, BigInt& Res) {
  const std::uint16_t BLen = B.Number->Len;
  const std::uint16_t CLen = C.Number->Len;
  const std::int8_t BSign = B.Number->Sign;
  const std::int8_t CSign = C.Number->Sign;
  // When both targets are one object it receives the remainder.
  const bool KeepQuotient = &A != &Res;

  // x / 0: fatal; a hook that returns leaves both targets as they were.
  if (CSign == 0) {
    FatalError(*StdErr, "Divide by zero");
    return;
  }

  // 0 / y = 0 remainder 0.
  if (BSign == 0) {
    A.AssignZero();
    Res.AssignZero();
    return;
  }

  // |x| < |y| by length: quotient 0, the remainder shares the dividend's record.
  if (BLen < CLen) {
    const BigInt Dividend(B);  // a share that survives A.AssignZero when A is B
    if (KeepQuotient) A.AssignZero();
    Res.Assign(Dividend);
    return;
  }

  const std::int8_t QSign = static_cast<std::int8_t>(BSign * CSign);

  // One-word divisor: short division, reading the dividend in place.
  if (CLen == 1) {
    PWordArray Q = NewWords(BLen);
    std::uint16_t ALen;
    const std::uint16_t RWord = _DoDivideByWord(B.Number->Data, Q, BLen, C.Number->Data[0], ALen);
    if (KeepQuotient && ALen != 0) {
      A._NewNumber(QSign, Q, ALen, BLen);
    } else {
      if (KeepQuotient) A.AssignZero();
      FreeWords(Q, BLen);
    }
    if (RWord == 0) {
      Res.AssignZero();
    } else {
      PWordArray R = NewWords(1);
      R[0] = RWord;
      Res._NewNumber(BSign, R, 1, 1);
    }
    return;
  }

  // Long division on working copies: _DoDiv rewrites dividend and divisor.
  const std::uint16_t QWords = static_cast<std::uint16_t>(BLen - CLen + 1);
  PWordArray U = NewWords(BLen + 1);
  PWordArray V = NewWords(CLen);
  PWordArray Q = NewWords(QWords);
  CopyWords(U, B.Number->Data, BLen);
  U[BLen] = 0;
  CopyWords(V, C.Number->Data, CLen);
  std::uint16_t ALen;
  const std::uint16_t RLen = _DoDiv(U, V, Q, BLen, CLen, ALen);
  FreeWords(V, CLen);
  if (RLen == 0) {
    Res.AssignZero();
  } else {
    PWordArray R = NewWords(RLen);
    CopyWords(R, U, RLen);
    Res._NewNumber(BSign, R, RLen, RLen);
  }
  FreeWords(U, BLen + 1);
  if (KeepQuotient && ALen != 0) {
    A._NewNumber(QSign, Q, ALen, QWords);
  } else {
    if (KeepQuotient) A.AssignZero();
    FreeWords(Q, QWords);
  }
}

void Res(BigInt& R, const BigInt& B, const BigInt& C) {
  BigInt Quotient;
  Divide(Quotient, B, C, R);
  Quotient.Done();
}

}  // namespace BigArith
