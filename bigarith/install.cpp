#include "bigarith/install.h"

#include <cassert>

#include "bigarith/arith.h"
#include "bigarith/words.h"

namespace BigArith::Detail {

void Install(BigInt& X, std::int8_t Sign, PWordArray Words, std::uint16_t Len,
             std::uint16_t MemLen) {
  if (Len == 0) {
    X.AssignZero();
    FreeWords(Words, MemLen);
    return;
  }
  X._NewNumber(Sign, Words, Len, MemLen);
}

void InstallOwn(BigInt& X, std::int8_t Sign, PWordArray Words, std::uint16_t Len,
                std::uint16_t MemLen) {
  assert(Len != 0 && Len <= MemLen);
  if (!HoldsAlone(X)) {
    X._NewNumber(Sign, Words, Len, MemLen);
    return;
  }
  TBigStruct& Rec = *X.Number;
  if (Rec.Data != nullptr) FreeWords(Rec.Data, Rec.MemLen);
  Rec.Sign = Sign;
  Rec.Data = Words;
  Rec.Len = Len;
  Rec.MemLen = MemLen;
}

void InstallLimbs(BigInt& X, std::int8_t Sign, const std::uint64_t* l, std::size_t count) {
  const std::size_t M = WordsInLimbs(l, count);
  assert(M <= MaxWords);
  PWordArray Words = M != 0 ? NewWords(M) : nullptr;
  LimbsToWords(l, Words, M);
  Install(X, Sign, Words, static_cast<std::uint16_t>(M), static_cast<std::uint16_t>(M));
}

bool InstallLimbsIfFits(BigInt& X, std::int8_t Sign, const std::uint64_t* l, std::size_t count) {
  if (WordsInLimbs(l, count) > MaxWords) return false;
  InstallLimbs(X, Sign, l, count);
  return true;
}

}  // namespace BigArith::Detail

namespace BigArith {

std::size_t LimbCount(const BigInt& X) {
  return Detail::LimbsFor(X.Number->Len);
}

std::size_t ToLimbs(std::uint64_t* l, const BigInt& X) {
  return Detail::ReadLimbs(*X.Number, l);
}

std::uint64_t* NewLimbs(std::size_t n) {
  return static_cast<std::uint64_t*>(Platform::GetMem(n * sizeof(std::uint64_t)));
}

void FreeLimbs(std::uint64_t* l, std::size_t n) {
  Platform::FreeMem(l, n * sizeof(std::uint64_t));
}

void FromLimbs(BigInt& X, std::int8_t Sign, const std::uint64_t* l, std::size_t n) {
  assert((Sign == 1 || Sign == -1) && "the sign of a non-zero value");
  if (!Detail::InstallLimbsIfFits(X, Sign, l, n)) FatalError(*StdErr, Detail::TooLargeMessage);
}

}  // namespace BigArith
