// Internal: the digits of magnitudes in every base from 2 to 36, and the
// text buffers they go into.
#pragma once

#include <cstddef>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bigarith/bigarith.h"
#include "bigarith/cxx.h"

namespace BigArith::Detail {

// The value of each character as a digit ("0" to "9", then "a" to "z" or "A"
// to "Z"), 36 for any other character.
inline constexpr struct DigitTable {
  unsigned char Value[256];
  constexpr DigitTable() : Value() {
    for (int C = 0; C < 256; ++C) {
      Value[C] = C >= '0' && C <= '9'   ? static_cast<unsigned char>(C - '0')
                 : C >= 'a' && C <= 'z' ? static_cast<unsigned char>(C - 'a' + 10)
                 : C >= 'A' && C <= 'Z' ? static_cast<unsigned char>(C - 'A' + 10)
                                        : 36;
    }
  }
} DigitValues;

inline unsigned DigitValue(char C) {
  return DigitValues.Value[static_cast<unsigned char>(C)];
}

// Text's optional sign and its digits in Base (2 to 36), the leading zeros
// dropped, as Parse reads them: Sign and Digits are set and true returned,
// or Error gets the text's first fault (Empty, SignOnly, or BadCharacter at
// its 0-based index) and false is returned.
inline bool SplitSignAndDigits(std::string_view Text, unsigned Base, std::int8_t& Sign,
                               std::string_view& Digits, ParseError& Error) {
  if (Text.empty()) {
    Error = ParseError{ParseErrorKind::Empty, 0};
    return false;
  }
  Sign = 1;
  std::size_t First = 0;
  if (Text[0] == '+' || Text[0] == '-') {
    Sign = Text[0] == '-' ? -1 : 1;
    First = 1;
  }
  if (First == Text.size()) {
    Error = ParseError{ParseErrorKind::SignOnly, First};
    return false;
  }
  for (std::size_t I = First; I < Text.size(); ++I) {
    if (DigitValue(Text[I]) >= Base) {
      Error = ParseError{ParseErrorKind::BadCharacter, I};
      return false;
    }
  }
  while (First < Text.size() && Text[First] == '0')
    ++First;
  Digits = Text.substr(First);
  return true;
}

// At least the number of digits of the magnitude of Rec in Base.
std::size_t DigitBound(const TBigStruct& Rec, unsigned Base);

// Ends the process as an exhausted heap does (exit status 203).
[[noreturn]] void OutOfText();

// Makes room in Text for Count characters in all, so that appending up to
// that many never allocates. An exhausted heap ends the process with exit
// status 203, as GetMem does. (Inline: it is on the way of every ToString.)
inline void ReserveText(std::string& Text, std::size_t Count) {
  try {
    Text.reserve(Count);
  } catch (const std::bad_alloc&) {
    OutOfText();
  } catch (const std::length_error&) {  // more than a string can ever hold
    OutOfText();
  }
}

// Appends the digits of the magnitude of Rec (not zero) in Base (2 to 36),
// upper-case letters when Upper, to Text, which must have room for
// DigitBound(Rec, Base) more characters.
void AppendDigits(std::string& Text, const TBigStruct& Rec, unsigned Base, bool Upper);

}  // namespace BigArith::Detail
