// A BigInt to a machine power, by squaring and multiplying from the
// exponent's top bit down.
#include <algorithm>
#include <bit>

#include "bigarith/arith.h"
#include "bigarith/install.h"
#include "bigarith/words.h"

namespace BigArith {

namespace Detail {

using Limbs::Limb;

bool TryPow(BigInt& A, const BigInt& B, std::uint32_t E) {
  const TBigStruct& X = *B.Number;
  // x^0 = 1 (0^0 too); 0^e = 0; x^1 = x.
  if (E == 0) {
    A.AssignWord(1);
    return true;
  }
  if (X.Sign == 0 || E == 1) {
    A.Assign(B);
    return true;
  }
  const std::int8_t Sign = X.Sign < 0 && E % 2 == 1 ? -1 : 1;
  const std::size_t Bits = 16 * (std::size_t{X.Len} - 1) + std::bit_width(X.Data[X.Len - 1]);
  if (Bits == 1) {
    // |x| = 1.
    const Limb One = 1;
    InstallLimbs(A, Sign, &One, 1);
    return true;
  }
  // x^e has more than (Bits - 1) e bits and at most Bits e.
  if ((Bits - 1) * std::uint64_t{E} + 1 > 16 * MaxWords) return false;
  const std::size_t XL = LimbsFor(X.Len);
  // Every value on the way is at most x^e, below 2^(Bits e): Room limbs hold
  // it, and the limbs a product writes (the two lengths added) too.
  const std::size_t Room = Bits * E / 64 + 2;
  Scratch<Limb> Work(XL + 2 * Room);
  Limb* Base = Work.Get();
  Limb* P = Base + XL;
  Limb* T = P + Room;
  ReadLimbs(X, Base);
  std::copy(Base, Base + XL, P);
  std::size_t PL = XL;
  for (int Bit = std::bit_width(E) - 2; Bit >= 0; --Bit) {
    {
      Scratch<Limb> S(Limbs::SqrScratch(PL));
      Limbs::Sqr(T, P, PL, S.Get());
    }
    PL = Limbs::Normalized(T, 2 * PL);
    std::swap(P, T);
    if ((E >> Bit) & 1) {
      Scratch<Limb> S(Limbs::MulScratch(PL, XL));
      Limbs::Mul(T, P, PL, Base, XL, S.Get());
      PL = Limbs::Normalized(T, PL + XL);
      std::swap(P, T);
    }
  }
  return InstallLimbsIfFits(A, Sign, P, PL);
}

}  // namespace Detail

void Pow(BigInt& A, const BigInt& B, std::uint32_t E) {
  if (!Detail::TryPow(A, B, E)) FatalError(*StdErr, Detail::TooLargeMessage);
}

}  // namespace BigArith
