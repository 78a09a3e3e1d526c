// BigInt lifetime and sharing, and the sign operations.
#include <cassert>
#include <limits>

#include "bigarith/bigarith.h"
#include "bigarith/words.h"

namespace BigArith {

using Detail::CopyWords;
using Detail::FreeWords;
using Detail::NewWords;

namespace {

constexpr std::uint16_t MaxRefs = std::numeric_limits<std::uint16_t>::max();

// A private copy of B's value installed into A.
void InstallCopy(BigInt& A, const TBigStruct& B, std::int8_t Sign) {
  const std::uint16_t Len = B.Len;
  PWordArray Words = NewWords(Len);
  CopyWords(Words, B.Data, Len);
  A._NewNumber(Sign, Words, Len, Len);
}

}  // namespace

BigInt::BigInt(const BigInt& B) : Number(B.Number) {
  if (Number->Refs == MaxRefs) {
    Number = nullptr;
    Init();
    Assign(B);
  } else {
    ++Number->Refs;
  }
}

void BigInt::Init() {
  if (Number != nullptr) Done();
  Number = static_cast<PBigStruct>(Platform::GetMem(sizeof(TBigStruct)));
  *Number = TBigStruct{0, nullptr, 0, 0, 1};
}

void BigInt::Done() {
  _Free();
  Number = nullptr;
}

void BigInt::_Free() {
  if (Number == nullptr) return;
  assert(Number->Refs > 0);
  if (--Number->Refs > 0) return;
  if (Number->Data != nullptr) FreeWords(Number->Data, Number->MemLen);
  Platform::FreeMem(Number, sizeof(TBigStruct));
  Number = nullptr;
}

void BigInt::_NewNumber(std::int8_t ASign, PWordArray AData, std::uint16_t ALen,
                        std::uint16_t AMemLen) {
  _Free();
  Number = static_cast<PBigStruct>(Platform::GetMem(sizeof(TBigStruct)));
  *Number = TBigStruct{ASign, AData, ALen, AMemLen, 1};
}

void BigInt::AssignZero() {
  _NewNumber(0, nullptr, 0, 0);
}

void BigInt::Assign(const BigInt& B) {
  if (Number == B.Number) return;
  if (B.Number->Refs == MaxRefs) {
    // One more share would wrap the 16-bit count to 0.
    if (B.Number->Sign == 0) {
      AssignZero();
    } else {
      InstallCopy(*this, *B.Number, B.Number->Sign);
    }
    return;
  }
  _Free();
  ++B.Number->Refs;
  Number = B.Number;
}

void BigInt::AssignWord(std::uint16_t W) {
  if (W == 0) {
    AssignZero();
    return;
  }
  PWordArray Words = NewWords(1);
  Words[0] = W;
  _NewNumber(1, Words, 1, 1);
}

void Minus(BigInt& A, const BigInt& B) {
  const TBigStruct& Rec = *B.Number;
  if (Rec.Sign == 0) {
    A.AssignZero();
  } else if (A.Number == B.Number && Rec.Refs == 1) {
    A.Number->Sign = static_cast<std::int8_t>(-A.Number->Sign);
  } else {
    InstallCopy(A, Rec, static_cast<std::int8_t>(-Rec.Sign));
  }
}

void AbsValue(BigInt& A, const BigInt& B) {
  if (B.IsNeg()) {
    Minus(A, B);
  } else {
    A.Assign(B);
  }
}

}  // namespace BigArith
