// BigInt on std::ostream and std::istream, as the built-in integers are.
#include <istream>
#include <new>
#include <ostream>

#include "bigarith/cxx.h"
#include "bigarith/layout.h"
#include "bigarith/radix.h"
#include "platform/process.h"

namespace BigArith {

namespace {

unsigned OutputBase(std::ios_base::fmtflags Flags) {
  switch (Flags & std::ios_base::basefield) {
    case std::ios_base::hex:
      return 16;
    case std::ios_base::oct:
      return 8;
    default:
      return 10;
  }
}

}  // namespace

std::ostream& operator<<(std::ostream& Os, const BigInt& X) {
  const std::ios_base::fmtflags Flags = Os.flags();
  Detail::Layout L;
  L.Base = OutputBase(Flags);
  L.Upper = (Flags & std::ios_base::uppercase) != 0;
  L.Plus = (Flags & std::ios_base::showpos) != 0 ? '+' : 0;
  if ((Flags & std::ios_base::showbase) != 0 && !X.IsZero()) {
    if (L.Base == 16) L.Prefix = L.Upper ? "0X" : "0x";
    if (L.Base == 8) L.Prefix = "0";
  }
  // Internal padding goes after a "0x", but before an octal "0", which is
  // one of the digits.
  L.PadAfterPrefix = L.Base == 16;
  L.Width = Os.width() > 0 ? static_cast<std::size_t>(Os.width()) : 0;
  L.Fill = Os.fill();
  switch (Flags & std::ios_base::adjustfield) {
    case std::ios_base::left:
      L.Pad = Detail::Layout::Padding::Left;
      break;
    case std::ios_base::internal:
      L.Pad = Detail::Layout::Padding::AfterPrefix;
      break;
    default:
      L.Pad = Detail::Layout::Padding::Right;
  }
  const std::string Text = Detail::LayOut(X, L);
  Os.width(0);
  return Os.write(Text.data(), static_cast<std::streamsize>(Text.size()));
}

std::istream& operator>>(std::istream& Is, BigInt& X) {
  const std::istream::sentry Ok(Is);  // skips blanks as skipws says
  if (!Ok) return Is;
  // The base as a built-in integer takes it: dec, hex (a "0x" may come
  // first) or oct, or with no base set, the prefix's: "0x" hexadecimal, "0"
  // octal, else decimal.
  const std::ios_base::fmtflags Field = Is.flags() & std::ios_base::basefield;
  unsigned Base = Field == std::ios_base::hex          ? 16
                  : Field == std::ios_base::oct        ? 8
                  : Field == std::ios_base::fmtflags{} ? 0
                                                       : 10;
  std::streambuf& In = *Is.rdbuf();
  using Traits = std::istream::traits_type;
  const auto Is_ = [](Traits::int_type C, char Ch) {
    return Traits::eq_int_type(C, Traits::to_int_type(Ch));
  };
  // The sign and the significant digits. A number with more digits than
  // the largest has in base 2 is too large in every base, so no more are kept.
  constexpr std::size_t MaxKept = MaxWords * 16 + 2;
  std::string Text;
  auto Keep = [&Text](char Ch) {
    try {
      Text += Ch;
    } catch (const std::bad_alloc&) {
      Platform::RunError(203, "out of memory");
    }
  };
  Traits::int_type C = In.sgetc();
  if (Is_(C, '+') || Is_(C, '-')) {
    Keep(Traits::to_char_type(C));
    C = In.snextc();
  }
  bool Digits = false, Significant = false;
  if ((Base == 16 || Base == 0) && Is_(C, '0')) {
    Digits = true;
    C = In.snextc();
    if (Is_(C, 'x') || Is_(C, 'X')) {
      Digits = false;  // a prefix, not a number yet
      Base = 16;
      C = In.snextc();
    } else if (Base == 0) {
      Base = 8;
    }
  }
  if (Base == 0) Base = 10;
  for (; !Traits::eq_int_type(C, Traits::eof()); C = In.snextc()) {
    const char Ch = Traits::to_char_type(C);
    if (Detail::DigitValue(Ch) >= Base) break;
    Digits = true;
    Significant = Significant || Ch != '0';
    if (Significant && Text.size() < MaxKept) Keep(Ch);
  }
  std::ios_base::iostate State = std::ios_base::goodbit;
  if (Traits::eq_int_type(C, Traits::eof())) State |= std::ios_base::eofbit;
  if (!Significant) Keep('0');
  const ParseResult R = Parse(Text, static_cast<int>(Base));
  if (Digits && R) {
    X = R.Value();
  } else {
    X.AssignZero();
    State |= std::ios_base::failbit;
  }
  Is.setstate(State);
  return Is;
}

}  // namespace BigArith
