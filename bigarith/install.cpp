/*
 * Turns finished magnitudes, given as 16-bit word arrays or 64-bit limbs, into the value of a
 * BigInt. Limbs are first measured in words, then copied into a new array of exactly that length,
 * which Install hands to the target; the limbs stay the caller's. FromLimbsInPlace first asks for
 * the target's own array and takes this path only when it gets none.
 */
#include "bigarith/install.h"

#include <cassert>

#include "bigarith/arith.h"
#include "bigarith/wordloops.h"
#include "bigarith/words.h"

namespace BigArith::Detail {

// Words changes hands here: it becomes X's array or, for a zero result, is freed, so the caller
// must not use it afterwards.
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
  // The old array is released before the new one goes in, so Words must not be the array X already
  // holds.
  if (Rec.Data != nullptr) FreeWords(Rec.Data, Rec.MemLen);
  Rec.Sign = Sign;
  Rec.Data = Words;
  Rec.Len = Len;
  Rec.MemLen = MemLen;
}

namespace {

// InstallLimbs for limbs l holding M words (WordsInLimbs).
void InstallLimbWords(BigInt& X, std::int8_t Sign, const std::uint64_t* l, std::size_t M) {
  assert(M <= MaxWords);
  PWordArray Words = M != 0 ? NewWords(M) : nullptr;
  LimbsToWords(l, Words, M);
  Install(X, Sign, Words, static_cast<std::uint16_t>(M), static_cast<std::uint16_t>(M));
}

}  // namespace

void InstallLimbs(BigInt& X, std::int8_t Sign, const std::uint64_t* l, std::size_t count) {
  InstallLimbWords(X, Sign, l, WordsInLimbs(l, count));
}

bool InstallLimbsIfFits(BigInt& X, std::int8_t Sign, const std::uint64_t* l, std::size_t count) {
  const std::size_t M = WordsInLimbs(l, count);
  // Tested before X is touched, so on false X keeps its value.
  if (M > MaxWords) return false;
  InstallLimbWords(X, Sign, l, M);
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

// The byte size is worked out again from n, which must therefore be the count given to NewLimbs.
void FreeLimbs(std::uint64_t* l, std::size_t n) {
  Platform::FreeMem(l, n * sizeof(std::uint64_t));
}

void FromLimbs(BigInt& X, std::int8_t Sign, const std::uint64_t* l, std::size_t n) {
  assert((Sign == 1 || Sign == -1) && "the sign of a non-zero value");
  if (!Detail::InstallLimbsIfFits(X, Sign, l, n)) FatalError(*StdErr, Detail::TooLargeMessage);
}

void FromLimbsInPlace(BigInt& X, std::int8_t Sign, const std::uint64_t* l, std::size_t n) {
  assert((Sign == 1 || Sign == -1) && "the sign of a non-zero value");
  const std::size_t M = Detail::WordsInLimbs(l, n);
  // Zero is never written in place: it has no array.
  PWordArray Own = M != 0 ? Detail::OwnArray(X, M) : nullptr;
  if (Own == nullptr) {
    if (M > MaxWords) FatalError(*StdErr, Detail::TooLargeMessage);
    Detail::InstallLimbWords(X, Sign, l, M);
    return;
  }
  // A limb at a time: most such results are a limb or two long, shorter
  // than a call to copy them would pay for.
  for (std::size_t I = 0; 4 * I < M; ++I)
    Detail::StoreLimb(Own, M, I, l[I]);
  // Data and MemLen stay as they were; only the sign and the used length change.
  TBigStruct& Rec = *X.Number;
  Rec.Sign = Sign;
  Rec.Len = static_cast<std::uint16_t>(M);
}

}  // namespace BigArith
