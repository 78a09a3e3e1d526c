#include "bigarith/install.h"

#include "bigarith/limbkernels.h"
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

void InstallLimbs(BigInt& X, std::int8_t Sign, const std::uint64_t* l, std::size_t count) {
  const std::uint16_t M = WordsInLimbs(l, count);
  PWordArray Words = M != 0 ? NewWords(M) : nullptr;
  LimbsToWords(l, Words, M);
  Install(X, Sign, Words, M, M);
}

}  // namespace BigArith::Detail
