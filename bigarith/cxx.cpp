// The C++ face: ToString, Parse, Compare and stream output.
#include "bigarith/cxx.h"

#include <ostream>

#include "bigarith/bdnkernels.h"
#include "bigarith/decimal.h"
#include "bigarith/words.h"

namespace BigArith {

using Detail::CopyWords;
using Detail::FreeWords;
using Detail::NewWords;

std::string ToString(const BigInt& X) {
  const TBigStruct& Rec = *X.Number;
  if (Rec.Sign == 0) return "0";
  std::string Text;
  Text.reserve(std::size_t{5} * Rec.Len + 1);  // 16 bits are at most 4.82 digits
  if (Rec.Sign == -1) Text += '-';
  Detail::ForEachDecimalPiece(Rec, [&Text](std::string_view Piece) { Text += Piece; });
  return Text;
}

namespace {

// 65536^32767 - 1, the largest magnitude, has 157822 decimal digits.
constexpr std::size_t MaxDigits = 157822;

}  // namespace

ParseResult Parse(std::string_view Text) {
  if (Text.empty()) return ParseResult(ParseError{ParseErrorKind::Empty, 0});
  std::int8_t Sign = 1;
  std::size_t First = 0;
  if (Text[0] == '+' || Text[0] == '-') {
    Sign = Text[0] == '-' ? -1 : 1;
    First = 1;
  }
  if (First == Text.size()) return ParseResult(ParseError{ParseErrorKind::SignOnly, First});
  for (std::size_t I = First; I < Text.size(); ++I) {
    if (Text[I] < '0' || Text[I] > '9') {
      return ParseResult(ParseError{ParseErrorKind::BadCharacter, I});
    }
  }
  while (First < Text.size() && Text[First] == '0')
    ++First;
  const std::string_view Digits = Text.substr(First);
  BigInt X;
  if (Digits.empty()) return ParseResult(std::move(X));
  if (Digits.size() > MaxDigits) return ParseResult(ParseError{ParseErrorKind::TooLarge, 0});

  // Base-10000 digits, least significant first, cut from the right.
  const std::size_t N = (Digits.size() + 3) / 4;
  PWordArray Bdn = NewWords(N);
  std::size_t End = Digits.size();
  for (std::size_t J = 0; J < N; ++J) {
    const std::size_t Begin = End >= 4 ? End - 4 : 0;
    unsigned Value = 0;
    for (std::size_t I = Begin; I < End; ++I)
      Value = Value * 10 + static_cast<unsigned>(Digits[I] - '0');
    Bdn[J] = static_cast<std::uint16_t>(Value);
    End = Begin;
  }
  // A BDN array of N digits needs at most N words.
  PWordArray Words = NewWords(N);
  const std::uint16_t M = _DoBdn2BigInt(Bdn, Words, static_cast<std::uint16_t>(N));
  FreeWords(Bdn, N);
  if (M > MaxWords) {
    FreeWords(Words, N);
    return ParseResult(ParseError{ParseErrorKind::TooLarge, 0});
  }
  PWordArray Exact = NewWords(M);
  CopyWords(Exact, Words, M);
  FreeWords(Words, N);
  X._NewNumber(Sign, Exact, M, M);
  return ParseResult(std::move(X));
}

int Compare(const BigInt& A, const BigInt& B) {
  const TBigStruct& X = *A.Number;
  const TBigStruct& Y = *B.Number;
  if (X.Sign != Y.Sign) return X.Sign < Y.Sign ? -1 : 1;
  if (X.Sign == 0 || &X == &Y) return 0;
  // Same sign: compare magnitudes, then turn the answer for negatives.
  int Magnitude = 0;
  if (X.Len != Y.Len) {
    Magnitude = X.Len < Y.Len ? -1 : 1;
  } else {
    for (std::size_t I = X.Len; I-- > 0;) {
      if (X.Data[I] != Y.Data[I]) {
        Magnitude = X.Data[I] < Y.Data[I] ? -1 : 1;
        break;
      }
    }
  }
  return X.Sign * Magnitude;
}

std::ostream& operator<<(std::ostream& Os, const BigInt& X) {
  return Os << ToString(X);
}

}  // namespace BigArith
