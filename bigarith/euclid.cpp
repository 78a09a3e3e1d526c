// The end of Euclid's loop for BigIntGCD, on limbs.
#include "bigarith/euclid.h"

#include <algorithm>
#include <cassert>

#include "bigarith/install.h"
#include "bigarith/limbkernels.h"
#include "bigarith/limbs/gcd.h"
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
  Scratch<Limb> Work(2 * Room);
  Limb* XL = Work.Get();
  Limb* YL = XL + Room;
  WordsToLimbs(X.Data, X.Len, XL);
  WordsToLimbs(Y.Data, Y.Len, YL);
  std::size_t GLimbs = 0;
  const Limb* G = Limbs::Gcd(XL, XLimbs, YL, YLimbs, GLimbs);
  InstallLimbs(D, 1, G, GLimbs);
}

}  // namespace BigArith::Detail
