// Internal: the one way results are installed into a target, after an
// operation has computed them: a new record taking over a word array, or the
// canonical zero; and the operands' limbs read from their records.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bigarith/bigarith.h"
#include "bigarith/limbkernels.h"
#include "bigarith/words.h"

namespace BigArith::Detail {

// X := Sign times the Len words of Words, an array of MemLen words that the
// new record takes over; or the canonical zero when Len is 0, and Words (if
// any) is released.
void Install(BigInt& X, std::int8_t Sign, PWordArray Words, std::uint16_t Len,
             std::uint16_t MemLen);

// Whether X holds its record alone: no other object shares it, so X may
// change it in place (operand views of X are X itself).
inline bool HoldsAlone(const BigInt& X) {
  return X.Number != nullptr && HeldAlone(*X.Number);
}

// X's own array when X holds its record alone and the array has room for
// Words words (at least 1); otherwise null.
inline PWordArray OwnArray(const BigInt& X, std::size_t Words) {
  return HoldsAlone(X) && X.Number->MemLen >= Words ? X.Number->Data : nullptr;
}

// The words to allocate for a result of at most Words words (1 to MaxWords):
// Words rounded up to whole limbs, within MaxWords, so that the result can
// be written a limb at a time and has room to grow.
inline std::uint16_t RoundedWords(std::size_t Words) {
  const std::size_t Rounded = (Words + 3) / 4 * 4;
  return static_cast<std::uint16_t>(Rounded < MaxWords ? Rounded : MaxWords);
}

// X := Sign (-1 or +1) times the Len words (at least 1) of Words, an array of
// MemLen words that X takes over: in X's own record when it holds it alone
// (whose old array is released), otherwise in a new record.
void InstallOwn(BigInt& X, std::int8_t Sign, PWordArray Words, std::uint16_t Len,
                std::uint16_t MemLen);

// X := Sign times the limbs l[0..count-1], in a new array of exactly its
// words; the canonical zero when they are all zero. The value must fit
// (WordsInLimbs at most MaxWords).
void InstallLimbs(BigInt& X, std::int8_t Sign, const std::uint64_t* l, std::size_t count);

// As InstallLimbs when the value fits; otherwise false, and X is not touched.
bool InstallLimbsIfFits(BigInt& X, std::int8_t Sign, const std::uint64_t* l, std::size_t count);

// The magnitude of Rec as LimbsFor(Rec.Len) limbs into l; returns their number.
inline std::size_t ReadLimbs(const TBigStruct& Rec, std::uint64_t* l) {
  WordsToLimbs(Rec.Data, Rec.Len, l);
  return LimbsFor(Rec.Len);
}

}  // namespace BigArith::Detail
