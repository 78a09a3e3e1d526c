// A C++ face for BigInt: text in every base from 2 to 36 without hooks and
// of any length, conversion to and from the built-in integers, comparison,
// hashing, streams and std::format. Built on the library's procedures;
// nothing here calls a hook, writes a warning or touches the library's
// streams.
//
// Failures: text that is not a number is a ParseError (or
// std::invalid_argument from ParseOrThrow, or failbit on a stream); a base
// outside 2 to 36 is ParseErrorKind::BadBase for Parse and
// std::invalid_argument for ToString. An exhausted heap ends the process
// with exit status 203 and a one-line report, as everywhere in the library:
// nothing here throws std::bad_alloc, the text ToString returns included. (A
// host's own stream or format buffer that cannot grow fails as that stream
// or container does.)
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <version>

#include "bigarith/api.h"
#include "bigarith/bigarith.h"

namespace BigArith {

// The decimal text of X: exactly what BigIntWrite sends through its pieces
// ("0", or an optional "-" and the digits without leading zeros), for every
// size the library holds.
[[nodiscard]] BIGARITH_API std::string ToString(const BigInt& X);

// The text of X in Base (2 to 36): an optional "-", then the digits without
// leading zeros, "0" to "9" and then lower-case letters. A Base outside 2 to
// 36 throws std::invalid_argument.
[[nodiscard]] BIGARITH_API std::string ToString(const BigInt& X, int Base);

// Why Parse refused a text.
enum class ParseErrorKind {
  Empty,         // no characters at all
  SignOnly,      // a "+" or "-" and nothing after it
  BadCharacter,  // a character that is neither a leading sign nor a digit of the base
  TooLarge,      // more than the library holds (32767 words of magnitude)
  BadBase,       // a base outside 2 to 36
};

// The text of each kind, e.g. "not a digit" for BadCharacter.
[[nodiscard]] BIGARITH_API const char* Message(ParseErrorKind Kind);

struct ParseError {
  ParseErrorKind Kind;
  // 0-based index of the offending character: the bad character, or the end
  // of the text for Empty and SignOnly, or 0 for TooLarge and BadBase.
  std::size_t Position;
  friend bool operator==(const ParseError&, const ParseError&) = default;
};

// The kind's text and, for SignOnly and BadCharacter, where: "not a digit at
// index 2".
[[nodiscard]] BIGARITH_API std::string Message(const ParseError& Error);
// Writes Message(Error).
BIGARITH_API std::ostream& operator<<(std::ostream& Os, const ParseError& Error);

namespace Detail {
// Throws std::invalid_argument with Message(Error).
[[noreturn]] BIGARITH_API void ThrowParseError(const ParseError& Error);
// Throws std::logic_error: the text was a number, so there is no error.
[[noreturn]] BIGARITH_API void ThrowNoParseError();
}  // namespace Detail

// The number, or why there is none.
class [[nodiscard]] ParseResult {
 public:
  explicit ParseResult(BigInt Value) : Result_(std::move(Value)) {}
  explicit ParseResult(ParseError Error) : Result_(Error) {}

  bool Ok() const { return Result_.index() == 0; }
  explicit operator bool() const { return Ok(); }
  // The number; on an error, throws std::invalid_argument with the error's
  // message, as ParseOrThrow does.
  const BigInt& Value() const {
    if (const BigInt* V = std::get_if<0>(&Result_)) return *V;
    Detail::ThrowParseError(*std::get_if<1>(&Result_));
  }
  // The error; when the text was a number, throws std::logic_error
  // ("Parse succeeded: there is no error").
  const ParseError& Error() const {
    if (const ParseError* E = std::get_if<1>(&Result_)) return *E;
    Detail::ThrowNoParseError();
  }

 private:
  std::variant<BigInt, ParseError> Result_;
};

// Reads decimal text of any length: an optional "+" or "-", then decimal
// digits, nothing else (no blanks, no "$", no groups). Leading zeros are
// allowed, and "-0" is zero. Text whose value does not fit the library is an
// error, never cut short.
[[nodiscard]] BIGARITH_API ParseResult Parse(std::string_view Text);

// The same in Base (2 to 36): the digits are "0" to "9" and then letters of
// either case, as many as the base has; no prefix such as "0x".
[[nodiscard]] BIGARITH_API ParseResult Parse(std::string_view Text, int Base);

// Parse's number, or std::invalid_argument naming the kind and position of
// the error: "not a digit at index 2".
[[nodiscard]] BIGARITH_API BigInt ParseOrThrow(std::string_view Text, int Base = 10);

// -1, 0 or 1 as A is less than, equal to or greater than B.
[[nodiscard]] BIGARITH_API int Compare(const BigInt& A, const BigInt& B);

namespace Detail {
// The magnitude of X when it fits 64 bits.
inline bool Magnitude64(const BigInt& X, std::uint64_t& M) {
  const TBigStruct& R = *X.Number;
  if (R.Len > 4) return false;
  M = 0;
  for (std::size_t I = R.Len; I-- > 0;)
    M = M << 16 | R.Data[I];
  return true;
}
}  // namespace Detail

// The same against a built-in integer, without building a BigInt of it.
template <BuiltinInteger T>
[[nodiscard]] int Compare(const BigInt& A, T B) {
  int BSign;
  std::uint64_t BMagnitude;
  if constexpr (std::signed_integral<T>) {
    BSign = (B > 0) - (B < 0);
    const auto M = static_cast<std::uint64_t>(B);
    BMagnitude = B < 0 ? 0 - M : M;
  } else {
    BSign = B != 0;
    BMagnitude = B;
  }
  const int ASign = A.Number->Sign;
  if (ASign != BSign) return ASign < BSign ? -1 : 1;
  std::uint64_t AMagnitude;
  if (!Detail::Magnitude64(A, AMagnitude)) return ASign;
  return ASign * ((AMagnitude > BMagnitude) - (AMagnitude < BMagnitude));
}

inline bool operator==(const BigInt& A, const BigInt& B) {
  return Compare(A, B) == 0;
}
inline std::strong_ordering operator<=>(const BigInt& A, const BigInt& B) {
  return Compare(A, B) <=> 0;
}
// Mixed with built-in integers, either side: X == 5, 1 < X.
template <BuiltinInteger T>
bool operator==(const BigInt& A, T B) {
  return Compare(A, B) == 0;
}
template <BuiltinInteger T>
std::strong_ordering operator<=>(const BigInt& A, T B) {
  return Compare(A, B) <=> 0;
}

// X as a T when its value lies in T's range (exactly at both ends), or
// nothing: ToInteger<int>(X), ToInteger<std::uint64_t>(X).
template <BuiltinInteger T>
[[nodiscard]] std::optional<T> ToInteger(const BigInt& X) {
  std::uint64_t M;
  if (!Detail::Magnitude64(X, M)) return std::nullopt;
  constexpr auto Max = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
  if (!X.IsNeg()) {
    if (M > Max) return std::nullopt;
    return static_cast<T>(M);
  }
  if constexpr (std::signed_integral<T>) {
    // -M for M up to Max + 1, the one that -Max - 1 needs.
    if (M - 1 > Max) return std::nullopt;
    return static_cast<T>(-static_cast<T>(M - 1) - 1);
  } else {
    return std::nullopt;
  }
}

// A hash of the value: equal numbers hash equal whatever records hold them.
[[nodiscard]] BIGARITH_API std::size_t Hash(const BigInt& X) noexcept;

// Writes X as a built-in integer is written: std::dec, std::hex and
// std::oct pick the base, std::uppercase the hexadecimal letters and "0X",
// std::showbase the prefix "0x" or "0" (none for zero), and width, fill and
// left, right or internal (after the sign and a "0x") the padding; the width
// is reset afterwards. One difference: a negative number is written with a
// "-" in every base, never in two's complement, and std::showpos gives "+"
// to zero and positive numbers in every base.
BIGARITH_API std::ostream& operator<<(std::ostream& Os, const BigInt& X);

// Reads a number as a built-in integer is read: skips blanks (as skipws
// says), then an optional "+" or "-" and the digits of the stream's base, up
// to the first character that is not one, which stays in the stream.
// std::dec, std::hex (a "0x" or "0X" may come first) or std::oct, or with
// no base set the prefix's: "0x" hexadecimal, "0" octal, else decimal. Text
// that is not a number (no digit where one must be) or a number larger than
// the library holds sets failbit and makes X zero; reaching the end of the
// stream sets eofbit.
BIGARITH_API std::istream& operator>>(std::istream& Is, BigInt& X);

namespace Detail {

// The options of a standard format field for integers, [[fill]align][sign][#][0]
// [width][type], as std::format reads it for long long: the type one of d b
// B o x X; fill one character; no precision, locale or width argument.
struct FormatOptions {
  enum class Alignment : char { Default, Left, Right, Center };
  char Fill = ' ';
  Alignment Align = Alignment::Default;
  char Sign = '-';  // '-', '+' or ' '
  bool Alternate = false;
  bool ZeroPad = false;
  std::size_t Width = 0;
  char Type = 'd';
};

// Reads the options from [First, Last) up to their closing "}" (or the
// end) into Opt; returns where it stopped, or Last after an error with Ok
// false.
template <class It>
constexpr It ReadFormatOptions(It First, It Last, FormatOptions& Opt, bool& Ok) {
  Ok = false;
  It P = First;
  auto IsAlign = [](char C) { return C == '<' || C == '>' || C == '^'; };
  auto AlignOf = [](char C) {
    return C == '<'   ? FormatOptions::Alignment::Left
           : C == '>' ? FormatOptions::Alignment::Right
                      : FormatOptions::Alignment::Center;
  };
  if (P != Last && P + 1 != Last && IsAlign(P[1]) && *P != '{' && *P != '}') {
    Opt.Fill = *P;
    Opt.Align = AlignOf(P[1]);
    P += 2;
  } else if (P != Last && IsAlign(*P)) {
    Opt.Align = AlignOf(*P);
    ++P;
  }
  if (P != Last && (*P == '+' || *P == '-' || *P == ' ')) Opt.Sign = *P++;
  if (P != Last && *P == '#') {
    Opt.Alternate = true;
    ++P;
  }
  if (P != Last && *P == '0') {
    Opt.ZeroPad = true;
    ++P;
  }
  for (; P != Last && *P >= '0' && *P <= '9'; ++P) {
    if (Opt.Width > 100000000) return Last;  // no string that wide is ever made
    Opt.Width = Opt.Width * 10 + static_cast<std::size_t>(*P - '0');
  }
  if (P != Last && *P != '}') {
    const char T = *P;
    if (T != 'd' && T != 'b' && T != 'B' && T != 'o' && T != 'x' && T != 'X') return Last;
    Opt.Type = T;
    ++P;
  }
  if (P != Last && *P != '}') return Last;
  Ok = true;
  return P;
}

// X laid out as Opt says, as std::format lays out a long long.
[[nodiscard]] BIGARITH_API std::string FormatText(const BigInt& X, const FormatOptions& Opt);

}  // namespace Detail

}  // namespace BigArith

template <>
struct std::hash<BigArith::BigInt> {
  std::size_t operator()(const BigArith::BigInt& X) const noexcept { return BigArith::Hash(X); }
};

#if defined(__cpp_lib_format)
#include <algorithm>
#include <format>

// std::format("{:#x}", X): the options of a long long (see
// Detail::FormatOptions for what is taken).
template <>
struct std::formatter<BigArith::BigInt, char> {
  constexpr auto parse(std::format_parse_context& Ctx) {
    bool Ok;
    auto End = BigArith::Detail::ReadFormatOptions(Ctx.begin(), Ctx.end(), Options_, Ok);
    if (!Ok) throw std::format_error("bad format options for a BigInt");
    return End;
  }
  template <class Context>
  auto format(const BigArith::BigInt& X, Context& Ctx) const {
    const std::string Text = BigArith::Detail::FormatText(X, Options_);
    return std::copy(Text.begin(), Text.end(), Ctx.out());
  }

 private:
  BigArith::Detail::FormatOptions Options_;
};
#endif

#include "bigarith/operators.h"
