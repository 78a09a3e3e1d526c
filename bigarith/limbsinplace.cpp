// Results from limbs written into the target's own array where it has room.
#include <cassert>

#include "bigarith/bigarith.h"
#include "bigarith/install.h"
#include "bigarith/limbkernels.h"
#include "bigarith/wordloops.h"

namespace BigArith {

void FromLimbsInPlace(BigInt& X, std::int8_t Sign, const std::uint64_t* l, std::size_t n) {
  assert((Sign == 1 || Sign == -1) && "the sign of a non-zero value");
  const std::size_t M = Detail::WordsInLimbs(l, n);
  // Zero is never written in place: it has no array.
  PWordArray Own = M != 0 ? Detail::OwnArray(X, M) : nullptr;
  if (Own == nullptr) {
    FromLimbs(X, Sign, l, n);
    return;
  }
  // A limb at a time: most such results are a limb or two long, shorter
  // than a call to copy them would pay for.
  for (std::size_t I = 0; 4 * I < M; ++I)
    Detail::StoreLimb(Own, M, I, l[I]);
  TBigStruct& Rec = *X.Number;
  Rec.Sign = Sign;
  Rec.Len = static_cast<std::uint16_t>(M);
}

}  // namespace BigArith
