// BigInts shifted by a number of bits: left is a product with 2^Bits, right
// a quotient by it rounded toward minus infinity.
#include <algorithm>
#include <bit>

#include "bigarith/arith.h"
#include "bigarith/install.h"
#include "bigarith/words.h"

namespace BigArith {

namespace Detail {

namespace {

using Limbs::Limb;

// The bits of a non-zero magnitude.
std::size_t BitLength(const TBigStruct& Rec) {
  return 16 * (std::size_t{Rec.Len} - 1) + std::bit_width(Rec.Data[Rec.Len - 1]);
}

}  // namespace

bool TryShiftLeft(BigInt& A, const BigInt& B, std::size_t Bits) {
  const TBigStruct& X = *B.Number;
  if (X.Sign == 0 || Bits == 0) {
    A.Assign(B);
    return true;
  }
  if (Bits > 16 * MaxWords || BitLength(X) + Bits > 16 * MaxWords) return false;
  const std::size_t XL = LimbsFor(X.Len), Whole = Bits / 64;
  const unsigned Part = Bits % 64;
  const std::size_t RL = Whole + XL + 1;
  Scratch<Limb> Work(RL);
  Limb* R = Work.Get();
  std::fill(R, R + Whole, Limb{0});
  ReadLimbs(X, R + Whole);
  R[RL - 1] = Part != 0 ? Limbs::LShift(R + Whole, R + Whole, XL, Part) : 0;
  InstallLimbs(A, X.Sign, R, RL);
  return true;
}

void ShiftRightInto(BigInt& A, const BigInt& B, std::size_t Bits) {
  const TBigStruct& X = *B.Number;
  if (X.Sign == 0 || Bits == 0) {
    A.Assign(B);
    return;
  }
  const std::int8_t Sign = X.Sign;
  if (Bits >= BitLength(X)) {
    // Every bit goes: 0, or -1 for a negative number.
    const Limb One = 1;
    InstallLimbs(A, Sign, &One, Sign < 0 ? 1 : 0);
    return;
  }
  const std::size_t XL = LimbsFor(X.Len), Whole = Bits / 64;
  const unsigned Part = Bits % 64;
  Scratch<Limb> Work(XL + 1);
  Limb* R = Work.Get();
  ReadLimbs(X, R);
  // What is shifted out, for the rounding of a negative number.
  bool Lost = Limbs::Normalized(R, Whole) != 0;
  const std::size_t RL = XL - Whole;
  std::copy(R + Whole, R + XL, R);
  if (Part != 0) Lost = Limbs::RShift(R, R, RL, Part) != 0 || Lost;
  R[RL] = 0;
  // Toward minus infinity: a negative number that lost bits goes one further.
  if (Sign < 0 && Lost) R[RL] = Limbs::Add1(R, R, RL, 1);
  InstallLimbs(A, Sign, R, RL + 1);
}

}  // namespace Detail

void ShiftLeft(BigInt& A, const BigInt& B, std::size_t Bits) {
  if (!Detail::TryShiftLeft(A, B, Bits)) FatalError(*StdErr, Detail::TooLargeMessage);
}

void ShiftRight(BigInt& A, const BigInt& B, std::size_t Bits) {
  Detail::ShiftRightInto(A, B, Bits);
}

}  // namespace BigArith
