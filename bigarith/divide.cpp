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

namespace {

// Working arrays of a division: on the stack while they are small, which
// they are for every number a 255-character token gives.
class Scratch {
 public:
  explicit Scratch(std::size_t Words)
      : Words_(Words), P_(Words <= Local ? Buf_ : NewWords(Words)) {}
  ~Scratch() {
    if (P_ != Buf_) FreeWords(P_, Words_);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  PWordArray Get() { return P_; }

 private:
  static constexpr std::size_t Local = 512;
  std::size_t Words_;
  std::uint16_t Buf_[Local];
  PWordArray P_;
};

// The division proper. A null A means that only the remainder is wanted, so
// no quotient is built at all.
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
    if (A == &B) {
      const BigInt Dividend(B);  // a share that survives A->AssignZero
      A->AssignZero();
      Res.Assign(Dividend);
    } else {
      if (A != nullptr) A->AssignZero();
      Res.Assign(B);
    }
    return;
  }

  const std::int8_t QSign = static_cast<std::int8_t>(BSign * CSign);

  // One-word divisor: short division, reading the dividend in place. The
  // quotient keeps its working array of BLen words.
  if (CLen == 1) {
    std::uint16_t ALen;
    std::uint16_t RWord;
    if (A != nullptr) {
      PWordArray Q = NewWords(BLen);
      RWord = _DoDivideByWord(B.Number->Data, Q, BLen, C.Number->Data[0], ALen);
      if (ALen != 0) {
        A->_NewNumber(QSign, Q, ALen, BLen);
      } else {
        A->AssignZero();
        FreeWords(Q, BLen);
      }
    } else {
      Scratch Q(BLen);
      RWord = _DoDivideByWord(B.Number->Data, Q.Get(), BLen, C.Number->Data[0], ALen);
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

  // Long division: the kernel scales copies of dividend and divisor into
  // working arrays, which it rewrites.
  const std::uint16_t QWords = static_cast<std::uint16_t>(BLen - CLen + 1);
  Scratch U(BLen + 1);
  Scratch V(CLen);
  PWordArray Q = A != nullptr ? NewWords(QWords) : nullptr;
  Scratch QScratch(A != nullptr ? 0 : QWords);
  U.Get()[BLen] = 0;  // working word; the scaling writes it before it is read
  std::uint16_t ALen;
  const std::uint16_t RLen =
      Detail::LongDivide(B.Number->Data, C.Number->Data, U.Get(), V.Get(),
                         A != nullptr ? Q : QScratch.Get(), BLen, CLen, ALen);
  if (RLen == 0) {
    Res.AssignZero();
  } else {
    PWordArray R = NewWords(RLen);
    CopyWords(R, U.Get(), RLen);
    Res._NewNumber(BSign, R, RLen, RLen);
  }
  if (A != nullptr) {
    if (ALen != 0) {
      A->_NewNumber(QSign, Q, ALen, QWords);
    } else {
      A->AssignZero();
      FreeWords(Q, QWords);
    }
  }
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
