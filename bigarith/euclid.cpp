// The end of Euclid's loop for BigIntGCD, on limbs.
#include "bigarith/euclid.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "bigarith/limbkernels.h"
#include "bigarith/words.h"

namespace BigArith::Detail {

using Limb = std::uint64_t;

void GcdOfOwnValues(BigInt& D, const BigInt& U, const BigInt& V) {
  const TBigStruct& X = *U.Number;
  const TBigStruct& Y = *V.Number;
  assert(Y.Sign != 0);
  if (X.Sign == 0) {
    // gcd(0, v) = |v|: the loop's next step would make D share V's record;
    // a record of the same words and size is what the caller sees of it.
    PWordArray Words = NewWords(Y.Len);
    CopyWords(Words, Y.Data, Y.Len);
    D._NewNumber(1, Words, Y.Len, Y.Len);
    return;
  }
  // The words as limbs, four to a limb, the top limb padded with zeros.
  const std::size_t XLimbs = (X.Len + 3u) / 4, YLimbs = (Y.Len + 3u) / 4;
  const std::size_t Room = std::max(XLimbs, YLimbs) + 1;
  constexpr std::size_t Local = 2 * 136;  // 5000 decimal digits and more a number
  Limb Stack[Local];
  const std::size_t WorkBytes = 2 * Room * sizeof(Limb);
  Limb* Work = 2 * Room <= Local ? Stack : static_cast<Limb*>(Platform::GetMem(WorkBytes));
  Limb* XL = Work;
  Limb* YL = Work + Room;
  WordsToLimbs(X.Data, X.Len, XL);
  WordsToLimbs(Y.Data, Y.Len, YL);
  std::size_t GLimbs = 0;
  const Limb* G = EuclidLimbs(XL, XLimbs, YL, YLimbs, GLimbs);
  const std::uint16_t GLen = WordsInLimbs(G, GLimbs);
  PWordArray Words = NewWords(GLen);
  LimbsToWords(G, Words, GLen);
  if (Work != Stack) Platform::FreeMem(Work, WorkBytes);
  D._NewNumber(1, Words, GLen, GLen);
}

}  // namespace BigArith::Detail
