// The C++ face: decimal ToString and Parse, and Compare.
#include "bigarith/cxx.h"

#include "bigarith/bdnkernels.h"
#include "bigarith/decimal.h"
#include "bigarith/install.h"
#include "bigarith/limbkernels.h"
#include "bigarith/radix.h"
#include "bigarith/words.h"

namespace BigArith {

std::string ToString(const BigInt& X) {
  const TBigStruct& Rec = *X.Number;
  if (Rec.Sign == 0) return "0";
  std::string Text;
  Detail::ReserveText(Text, std::size_t{5} * Rec.Len + 1);  // 16 bits are at most 4.82 digits
  if (Rec.Sign == -1) Text += '-';
  Detail::ForEachDecimalPiece(Rec, [&Text](std::string_view Piece) { Text += Piece; });
  return Text;
}

namespace {

// 65536^32767 - 1, the largest magnitude, has 157822 decimal digits.
constexpr std::size_t MaxDigits = 157822;

}  // namespace

ParseResult Parse(std::string_view Text) {
  std::int8_t Sign;
  std::string_view Digits;
  ParseError Error;
  if (!Detail::SplitSignAndDigits(Text, 10, Sign, Digits, Error)) return ParseResult(Error);
  BigInt X;
  if (Digits.empty()) return ParseResult(std::move(X));
  if (Digits.size() > MaxDigits) return ParseResult(ParseError{ParseErrorKind::TooLarge, 0});

  // Straight to limbs: 16 digits are at most 54 bits. The limbs go on the
  // heap: a stack buffer here saved some 100 instructions of 255 digits but
  // measured slower, 1.10 to 1.17 times mpz_set_str against 0.90.
  const std::size_t Room = Digits.size() / 19 + 1;
  const std::size_t RoomBytes = Room * sizeof(std::uint64_t);
  auto* Limbs = static_cast<std::uint64_t*>(Platform::GetMem(RoomBytes));
  std::size_t Count;
  if (Digits.size() < BigArith::Limbs::FromDecimalLargeFrom) {
    Detail::DecimalToLimbs(Digits, Limbs, Count);  // digits only, checked above
  } else {
    Detail::Scratch<std::uint64_t> Work(BigArith::Limbs::FromDecimalLargeScratch(Digits.size()));
    BigArith::Limbs::FromDecimalLarge(Limbs, Digits, Count, Work.Get());
  }
  if (Detail::WordsInLimbs(Limbs, Count) > MaxWords) {
    Platform::FreeMem(Limbs, RoomBytes);
    return ParseResult(ParseError{ParseErrorKind::TooLarge, 0});
  }
  Detail::InstallLimbs(X, Sign, Limbs, Count);
  Platform::FreeMem(Limbs, RoomBytes);
  return ParseResult(std::move(X));
}

int Compare(const BigInt& A, const BigInt& B) {
  const TBigStruct& X = *A.Number;
  const TBigStruct& Y = *B.Number;
  if (X.Sign != Y.Sign) return X.Sign < Y.Sign ? -1 : 1;
  if (X.Sign == 0 || &X == &Y) return 0;
  // Same sign: compare magnitudes, then turn the answer for negatives.
  return X.Sign * Detail::CompareMagnitudes(X, Y);
}

}  // namespace BigArith
