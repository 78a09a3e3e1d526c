// Decimal text to BigInt.
#include "bigarith/bdnkernels.h"
#include "bigarith/bigarith.h"
#include "bigarith/install.h"
#include "bigarith/limbkernels.h"
#include "bigarith/limbs.h"
#include "bigarith/str2word.h"
#include "bigarith/words.h"

namespace BigArith {

using Detail::FreeWords;
using Detail::NewWords;

void BigInt::AssignString(const ShortString& Text) {
  const ShortString S = Trim(Text);
  if (S.Empty()) {
    Warning(*StdErr, "Empty string. Treating as zero.");
    AssignZero();
    return;
  }
  std::int8_t Sign = 1;
  std::size_t I = 1;  // position of the first digit character
  if (S[1] == '+') {
    I = 2;
  } else if (S[1] == '-') {
    Sign = -1;
    I = 2;
  }
  if (S.Length() < I) {
    Warning(*StdErr, "Error in string. Treating as zero.");
    AssignZero();
    return;
  }

  // Text of decimal digits only, as nearly all text is, goes straight to
  // limbs: every group of four converts as plain digits, so the value is the
  // decimal number itself and there is no warning.
  std::uint64_t Limbs[ShortString::MaxLength / 19 + 1];
  std::size_t Count;
  if (Detail::DecimalToLimbs(S.View().substr(I - 1), Limbs, Count)) {
    Detail::InstallLimbs(*this, Sign, Limbs, Count);
    return;
  }

  // Groups of four characters from the right; the leftmost group takes what is
  // left over and becomes the most significant base-10000 digit.
  const std::size_t Digits = S.Length() - I + 1;
  const std::size_t N = (Digits + 3) / 4;
  PWordArray Bdn = NewWords(N);
  for (std::size_t J = N; J-- > 0;) {
    std::size_t GroupLen = 4;
    if (J == N - 1 && Digits % 4 != 0) GroupLen = Digits % 4;
    // A group of decimal digits only is what nearly every group is: its value
    // is plain, as the group conversion would give it. Anything else goes
    // through the conversion, and a failing group keeps its error position
    // as its digit.
    const std::string_view Group = S.View().substr(I - 1, GroupLen);
    std::uint32_t Value = 0;
    bool Plain = true;
    for (char C : Group) {
      const unsigned Digit = static_cast<unsigned char>(C) - static_cast<unsigned>('0');
      Plain = Plain && Digit <= 9;
      Value = Value * 10 + Digit;
    }
    if (Plain) {
      Bdn[J] = static_cast<std::uint16_t>(Value);
    } else if (!Detail::Str2Word(Group, Bdn[J])) {
      Warning(*StdErr, "Error has occured in reading a string as a BigInt");
    }
    I += GroupLen;
  }

  // Horner's rule in base 10000 on limbs: N digits need at most N / 4 + 1.
  Detail::Scratch<Limbs::Limb> Work(N / 4 + 1);
  Limbs::Limb* L = Work.Get();
  Count = 0;
  for (std::size_t J = N; J-- > 0;) {
    Limbs::Limb Carry = Limbs::Mul1(L, L, Count, 10000);
    if (Carry != 0) L[Count++] = Carry;
    Carry = Limbs::Add1(L, L, Count, Bdn[J]);
    if (Carry != 0) L[Count++] = Carry;
  }
  FreeWords(Bdn, N);
  Detail::InstallLimbs(*this, Sign, L, Count);
}

void BigInt::BigIntRead(TextStream& F) {
  ShortString S;
  ReadString(F, S);
  AssignString(S);
}

}  // namespace BigArith
