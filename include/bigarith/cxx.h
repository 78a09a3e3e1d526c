// A C++ face for BigInt: decimal text without hooks and of any length,
// comparison, and stream output. Built on the library's procedures; nothing
// here calls a hook, writes a warning or touches the library's streams.
#pragma once

#include <compare>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>

#include "bigarith/api.h"
#include "bigarith/bigarith.h"

namespace BigArith {

// The decimal text of X: exactly what BigIntWrite sends through its pieces
// ("0", or an optional "-" and the digits without leading zeros), for every
// size the library holds.
BIGARITH_API std::string ToString(const BigInt& X);

// Why Parse refused a text.
enum class ParseErrorKind {
  Empty,         // no characters at all
  SignOnly,      // a "+" or "-" and nothing after it
  BadCharacter,  // a character that is neither a leading sign nor a decimal digit
  TooLarge,      // more than the library holds (32767 words of magnitude)
};

struct ParseError {
  ParseErrorKind Kind;
  // 0-based index of the offending character: the bad character, or the end
  // of the text for Empty and SignOnly, or 0 for TooLarge.
  std::size_t Position;
  friend bool operator==(const ParseError&, const ParseError&) = default;
};

// The number, or why there is none.
class ParseResult {
 public:
  explicit ParseResult(BigInt Value) : Result_(std::move(Value)) {}
  explicit ParseResult(ParseError Error) : Result_(Error) {}

  bool Ok() const { return Result_.index() == 0; }
  explicit operator bool() const { return Ok(); }
  // The number; only when Ok().
  const BigInt& Value() const { return std::get<0>(Result_); }
  // The error; only when !Ok().
  const ParseError& Error() const { return std::get<1>(Result_); }

 private:
  std::variant<BigInt, ParseError> Result_;
};

// Reads decimal text of any length: an optional "+" or "-", then decimal
// digits, nothing else (no blanks, no "$", no groups). Leading zeros are
// allowed, and "-0" is zero. Text whose value does not fit the library is an
// error, never cut short.
BIGARITH_API ParseResult Parse(std::string_view Text);

// -1, 0 or 1 as A is less than, equal to or greater than B.
BIGARITH_API int Compare(const BigInt& A, const BigInt& B);

inline bool operator==(const BigInt& A, const BigInt& B) {
  return Compare(A, B) == 0;
}
inline std::strong_ordering operator<=>(const BigInt& A, const BigInt& B) {
  return Compare(A, B) <=> 0;
}

// Writes ToString(X) to Os.
BIGARITH_API std::ostream& operator<<(std::ostream& Os, const BigInt& X);

}  // namespace BigArith

#include "bigarith/operators.h"
