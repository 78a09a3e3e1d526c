// Short strings (0 to 255 8-bit characters) and the helpers that read, trim,
// convert and pad them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "bigarith/api.h"
#include "bigarith/platform/textstream.h"

namespace BigArith {

using Platform::TextStream;

// A text value of 0 to 255 characters. Every character is an unsigned code
// 0..255; positions count from 1, as in the rest of the library's interface.
class BIGARITH_API ShortString {
 public:
  static constexpr std::size_t MaxLength = 255;

  constexpr ShortString() = default;
  // Copies carry only the characters in use.
  ShortString(const ShortString& S) : Len_(S.Len_) { std::memcpy(Chars_, S.Chars_, Len_); }
  ShortString& operator=(const ShortString& S) {
    Len_ = S.Len_;
    std::memmove(Chars_, S.Chars_, Len_);
    return *this;
  }
  // Keeps at most the first 255 characters of Text.
  ShortString(std::string_view Text)  // NOLINT(google-explicit-constructor)
      : Len_(static_cast<std::uint8_t>(Text.size() < MaxLength ? Text.size() : MaxLength)) {
    std::memcpy(Chars_, Text.data(), Len_);
  }
  ShortString(const char* Text) : ShortString(std::string_view(Text)) {}         // NOLINT
  ShortString(const std::string& Text) : ShortString(std::string_view(Text)) {}  // NOLINT

  std::size_t Length() const { return Len_; }
  bool Empty() const { return Len_ == 0; }
  // The character at 1-based position Pos (1 <= Pos <= Length()).
  unsigned char operator[](std::size_t Pos) const {
    return static_cast<unsigned char>(Chars_[Pos - 1]);
  }
  // Appends Ch and returns true, or returns false when the string is full.
  bool Append(unsigned char Ch) {
    if (Len_ == MaxLength) return false;
    Chars_[Len_++] = static_cast<char>(Ch);
    return true;
  }
  // The characters from 1-based position Pos, at most Count of them.
  ShortString Copy(std::size_t Pos, std::size_t Count) const;
  std::string_view View() const { return {Chars_, Len_}; }

  friend bool operator==(const ShortString& A, const ShortString& B) {
    return A.View() == B.View();
  }

 private:
  std::uint8_t Len_ = 0;
  char Chars_[MaxLength];  // only the first Len_ are ever read
};

// A set of 8-bit character codes.
class CharSet {
 public:
  constexpr CharSet() = default;
  constexpr CharSet(std::initializer_list<unsigned char> Codes) {
    for (unsigned char C : Codes)
      Include(C);
  }
  constexpr bool Contains(unsigned char Ch) const { return (Bits_[Ch >> 6] >> (Ch & 63)) & 1; }
  constexpr void Include(unsigned char Ch) { Bits_[Ch >> 6] |= std::uint64_t{1} << (Ch & 63); }

 private:
  std::uint64_t Bits_[4] = {};
};

// Tab, line feed, carriage return and space. Code 26 is not a delimiter.
BIGARITH_API const CharSet& WordDelimiters();

// Reads one word from F: delimiters are skipped, then characters are collected
// until a delimiter or until the word holds 255 of them. The character that
// ended the word is consumed and dropped (the delimiter behind the word, or the
// one read after the 255th character). At end of input the word fills with
// code 26; once the stream has reported the end within one word it is not
// asked again for the rest of that word, so a terminal user ends a word with
// one end-of-file key press.
BIGARITH_API ShortString ReadWord(TextStream& F, const CharSet& WordDelims);

// S without the runs of characters of code 32 or less at its end and start.
BIGARITH_API ShortString Trim(const ShortString& S);

// Converts one digit group. Trailing spaces are removed, then: leading spaces,
// an optional "+" or "-", then "$" and hexadecimal digits or decimal digits,
// which must run to the end. On success I := the value and the result is true.
// On failure I := the 1-based position of the first character that cannot be
// used (the length plus 1 when the text ends too early) and the result is
// false; such a character is found even past a value that is already too
// large. A value outside 0..65535 fails too: a negative value at the position
// of its "-", a value above 65535 at the digit that made it too large.
BIGARITH_API bool Str2Word(const ShortString& S, std::uint16_t& I);

// The decimal text of L: no leading spaces or zeros, "-" for a negative value.
BIGARITH_API ShortString Long2Str(std::int32_t L);

// S, or S left-padded with Ch to exactly Len characters when it is shorter.
BIGARITH_API ShortString LeftPadCh(const ShortString& S, unsigned char Ch, std::uint8_t Len);

}  // namespace BigArith
