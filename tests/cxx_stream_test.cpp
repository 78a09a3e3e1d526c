// BigInt on streams and through the format layout: the flags of std::ostream
// and the reading rules of std::istream against what they do for long long,
// and the std::format options of an integer.
#include <gtest/gtest.h>

#include <climits>
#include <iomanip>
#include <sstream>
#include <string>
#include <string_view>

#include "bigarith/cxx.h"
#include "support/ledger.h"
#include "support/numbers.h"

namespace {

using BigArith::BigInt;

class CxxStreamTest : public TestSupport::LedgerChecked {};

struct Flags {
  std::ios_base::fmtflags Set;
  std::streamsize Width;
  char Fill;
};

template <class V>
std::string Written(const V& Value, const Flags& F) {
  std::ostringstream Os;
  Os.flags(F.Set);
  Os.fill(F.Fill);
  Os.width(F.Width);
  Os << Value;
  return Os.str();
}

std::string Describe(const Flags& F) {
  std::ostringstream Os;
  Os << "flags 0x" << std::hex << F.Set << std::dec << " width " << F.Width << " fill '" << F.Fill
     << "'";
  return Os.str();
}

// Every combination of base, showbase, showpos, uppercase, adjustment,
// width and fill, wherever a long long is written as the signed number it
// is: in decimal, and in hex and oct for values that are not negative and
// without showpos (a long long ignores showpos there).
TEST_F(CxxStreamTest, OutputFlagsAsForLongLong) {
  using B = std::ios_base;
  const long long Values[] = {0, 1, 7, 8, 255, 4096, 123456789, LLONG_MAX, -1, -255, LLONG_MIN};
  const B::fmtflags Bases[] = {B::dec, B::hex, B::oct, B::fmtflags{}};
  const B::fmtflags Adjust[] = {B::fmtflags{}, B::left, B::right, B::internal};
  int Compared = 0;
  for (long long V : Values) {
    const BigInt X = V;
    for (B::fmtflags Base : Bases) {
      for (int Bits = 0; Bits < 8; ++Bits) {
        const B::fmtflags Extra = ((Bits & 1) ? B::showbase : B::fmtflags{}) |
                                  ((Bits & 2) ? B::showpos : B::fmtflags{}) |
                                  ((Bits & 4) ? B::uppercase : B::fmtflags{});
        const bool Decimal = Base != B::hex && Base != B::oct;
        if (!Decimal && (V < 0 || (Extra & B::showpos))) continue;
        for (B::fmtflags A : Adjust) {
          for (std::streamsize W : {0, 1, 25}) {
            for (char Fill : {' ', '*'}) {
              const Flags F{Base | Extra | A, W, Fill};
              ASSERT_EQ(Written(X, F), Written(V, F)) << V << " " << Describe(F);
              ++Compared;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(Compared, 1000);
}

// Where a long long would show two's complement or drop the "+", a BigInt
// shows its sign in every base.
TEST_F(CxxStreamTest, OutputShowsTheSignInEveryBase) {
  using B = std::ios_base;
  struct Case {
    long long V;
    Flags F;
    const char* Text;
  };
  const Case Cases[] = {
      {-255, {B::hex, 0, ' '}, "-ff"},
      {-255, {B::hex | B::showbase, 0, ' '}, "-0xff"},
      {-255, {B::hex | B::showbase | B::uppercase, 0, ' '}, "-0XFF"},
      {-255, {B::hex | B::showbase | B::internal, 8, '*'}, "-0x***ff"},
      {-255, {B::hex | B::showbase, 8, '*'}, "***-0xff"},
      {-255, {B::hex | B::showbase | B::left, 8, '*'}, "-0xff***"},
      {-8, {B::oct | B::showbase, 0, ' '}, "-010"},
      {-8, {B::oct | B::showbase | B::internal, 6, '*'}, "-**010"},
      {255, {B::hex | B::showpos, 0, ' '}, "+ff"},
      {255, {B::hex | B::showpos | B::showbase | B::internal, 8, '*'}, "+0x***ff"},
      {0, {B::oct | B::showpos | B::showbase, 0, ' '}, "+0"},
      {0, {B::hex | B::showpos | B::showbase | B::internal, 4, '*'}, "+**0"},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(Written(BigInt(C.V), C.F), C.Text) << C.V << " " << Describe(C.F);
}

TEST_F(CxxStreamTest, OutputOfLargeNumbersAndTheWidthReset) {
  const BigInt X = BigArith::ParseOrThrow("-123456789abcdef0123456789abcdef", 16);
  std::ostringstream Os;
  Os << std::hex << std::showbase << std::uppercase << std::setw(40) << std::setfill('.')
     << std::internal << X << '|' << BigInt(5) << '|' << std::dec << std::noshowbase << X;
  EXPECT_EQ(Os.str(),
            "-0X......123456789ABCDEF0123456789ABCDEF|0X5|-1512366075204170929049582354406559215");
  EXPECT_EQ(Os.width(), 0);
}

struct ReadOutcome {
  std::string Value;
  bool Fail, Eof;
  std::string Rest;
  bool operator==(const ReadOutcome&) const = default;
  friend void PrintTo(const ReadOutcome& R, std::ostream* Os) {
    *Os << "value " << R.Value << (R.Fail ? " fail" : "") << (R.Eof ? " eof" : "") << " rest '"
        << R.Rest << "'";
  }
};

template <class V>
ReadOutcome Read(const std::string& Text, std::ios_base::fmtflags Base, bool SkipWs) {
  std::istringstream Is(Text);
  Is.setf(Base, std::ios_base::basefield);
  if (!SkipWs) Is >> std::noskipws;
  V Value = 77;
  Is >> Value;
  ReadOutcome Out{"", Is.fail(), Is.eof(), ""};
  std::ostringstream Os;
  Os << Value;
  Out.Value = Os.str();
  Is.clear();
  std::getline(Is, Out.Rest, '\0');
  return Out;
}

// Blanks, signs, prefixes and the first character that is not a digit: the
// value, failbit, eofbit and what is left in the stream are those of a long
// long, in every base mode (a value that is not read is zero, as for it).
// The reference is GCC's library: libc++ takes in every character that could
// belong to some number ("12abc" whole) where the prefix picks the base.
TEST_F(CxxStreamTest, InputAsForLongLong) {
#if !defined(__GLIBCXX__)
  GTEST_SKIP() << "the long long reference is libstdc++'s";
#endif
  using B = std::ios_base;
  const char* Texts[] = {"12",
                         " \t\n 12 rest",
                         "-12",
                         "+12",
                         "-0",
                         "0",
                         "007",
                         "08",
                         "19",
                         "12abc",
                         "ff",
                         "FFz",
                         "-ff",
                         "0x1f",
                         "0X1F",
                         "-0x1f",
                         "+0x",
                         "0x",
                         "0xg",
                         "0xx",
                         "00x1",
                         "-",
                         "+",
                         "+-1",
                         "--1",
                         "x",
                         "",
                         "   ",
                         "- 5",
                         "1 2",
                         "7fffffffffffffff",
                         "-8000000000000000",
                         "0777",
                         "z"};
  int Compared = 0;
  for (const char* T : Texts) {
    for (B::fmtflags Base : {B::dec, B::hex, B::oct, B::fmtflags{}}) {
      for (bool SkipWs : {true, false}) {
        EXPECT_EQ(Read<BigInt>(T, Base, SkipWs), Read<long long>(T, Base, SkipWs))
            << "'" << T << "' base flags " << Base << (SkipWs ? "" : " noskipws");
        ++Compared;
      }
    }
  }
  EXPECT_EQ(Compared, 34 * 8);
}

TEST_F(CxxStreamTest, InputOfNumbersBeyondLongLong) {
  std::istringstream Is("-123456789012345678901234567890,  deadbeefdeadbeefdeadbeef x");
  BigInt A, B;
  Is >> A;
  EXPECT_EQ(BigArith::ToString(A), "-123456789012345678901234567890");
  EXPECT_EQ(Is.get(), ',');
  Is >> std::hex >> B;
  EXPECT_EQ(BigArith::ToString(B, 16), "deadbeefdeadbeefdeadbeef");
  EXPECT_FALSE(Is.fail());
  EXPECT_EQ(Is.get(), ' ');

  // Leading zeros never count against the size limit; one digit too many
  // does, and all the digits are still taken from the stream.
  BigInt Largest;
  TestSupport::SetWords(Largest, 1, TestSupport::Words(BigArith::MaxWords, 65535));
  const std::string Digits = BigArith::ToString(Largest, 16);
  std::istringstream Fits(std::string(1000, '0') + Digits + "g");
  BigInt X;
  Fits >> std::hex >> X;
  EXPECT_FALSE(Fits.fail());
  EXPECT_EQ(X, Largest);
  EXPECT_EQ(Fits.get(), 'g');

  std::istringstream Over("-" + Digits + "0 next");
  Over >> std::hex >> X;
  EXPECT_TRUE(Over.fail());
  EXPECT_TRUE(X.IsZero());
  Over.clear();
  std::string Rest;
  std::getline(Over, Rest);
  EXPECT_EQ(Rest, " next");
}

// The format options of an integer, read at compile time as
// std::format reads it.
constexpr bool OptionsRead(std::string_view Text, BigArith::Detail::FormatOptions Want,
                           std::size_t Stop) {
  BigArith::Detail::FormatOptions S;
  bool Ok = false;
  const char* End =
      BigArith::Detail::ReadFormatOptions(Text.data(), Text.data() + Text.size(), S, Ok);
  return Ok && End == Text.data() + Stop && S.Fill == Want.Fill && S.Align == Want.Align &&
         S.Sign == Want.Sign && S.Alternate == Want.Alternate && S.ZeroPad == Want.ZeroPad &&
         S.Width == Want.Width && S.Type == Want.Type;
}
constexpr bool OptionsRefused(std::string_view Text) {
  BigArith::Detail::FormatOptions S;
  bool Ok = true;
  BigArith::Detail::ReadFormatOptions(Text.data(), Text.data() + Text.size(), S, Ok);
  return !Ok;
}
using Align = BigArith::Detail::FormatOptions::Alignment;
static_assert(OptionsRead("}", {}, 0));
static_assert(OptionsRead("", {}, 0));
static_assert(OptionsRead("*^+#012X}x", {'*', Align::Center, '+', true, true, 12, 'X'}, 8));
static_assert(OptionsRead("<5}", {' ', Align::Left, '-', false, false, 5, 'd'}, 2));
static_assert(OptionsRead(">>}", {'>', Align::Right, '-', false, false, 0, 'd'}, 2));
static_assert(OptionsRead(" b}", {' ', Align::Default, ' ', false, false, 0, 'b'}, 2));
static_assert(OptionsRead("0o}", {' ', Align::Default, '-', false, true, 0, 'o'}, 2));
static_assert(OptionsRefused(".3}"));
static_assert(OptionsRefused("L}"));
static_assert(OptionsRefused("c}"));
static_assert(OptionsRefused("s}"));
static_assert(OptionsRefused("{}}"));
static_assert(OptionsRefused("xx}"));
static_assert(OptionsRefused("5.1}"));
static_assert(OptionsRefused("99999999999999999999}"));

// What std::format gives for a long long of the same value.
TEST_F(CxxStreamTest, FormatLayoutAsForLongLong) {
  struct Case {
    const char* Value;
    const char* Format;
    const char* Text;
  };
  const Case Cases[] = {
      {"0", "}", "0"},
      {"255", "x}", "ff"},
      {"255", "X}", "FF"},
      {"255", "#x}", "0xff"},
      {"255", "#X}", "0XFF"},
      {"255", "o}", "377"},
      {"255", "#o}", "0377"},
      {"255", "b}", "11111111"},
      {"255", "#b}", "0b11111111"},
      {"255", "#B}", "0B11111111"},
      {"0", "#x}", "0x0"},
      {"0", "#o}", "0"},
      {"0", "#b}", "0b0"},
      {"-255", "x}", "-ff"},
      {"-255", "#x}", "-0xff"},
      {"42", "+}", "+42"},
      {"42", " }", " 42"},
      {"-42", " }", "-42"},
      {"0", "+}", "+0"},
      {"42", "6}", "    42"},
      {"42", "<6}", "42    "},
      {"42", "^6}", "  42  "},
      {"42", "^7}", "  42   "},
      {"42", "*>6}", "****42"},
      {"-42", "06}", "-00042"},
      {"255", "#010x}", "0x000000ff"},
      {"-255", "#010x}", "-0x00000ff"},
      {"8", "#06o}", "000010"},
      {"42", "<06}", "42    "},
      {"42", "+#08b}", "+0b101010"},
      {"-123456789012345678901234567890", "_^40d}", "____-123456789012345678901234567890_____"},
      {"123456789012345678901234567890", "#X}", "0X18EE90FF6C373E0EE4E3F0AD2"},
  };
  for (const Case& C : Cases) {
    BigArith::Detail::FormatOptions S;
    bool Ok;
    const std::string_view Opt = C.Format;
    BigArith::Detail::ReadFormatOptions(Opt.data(), Opt.data() + Opt.size(), S, Ok);
    ASSERT_TRUE(Ok) << C.Format;
    EXPECT_EQ(BigArith::Detail::FormatText(BigArith::ParseOrThrow(C.Value), S), C.Text)
        << C.Value << " {:" << C.Format;
  }
}

#if defined(__cpp_lib_format)
// Where the standard library has <format>: std::format itself, against a
// long long of the same value for every format above.
TEST_F(CxxStreamTest, StdFormatAsForLongLong) {
  const char* Formats[] = {"{}",       "{:x}",      "{:#x}",   "{:#X}",   "{:o}",
                           "{:#o}",    "{:b}",      "{:#B}",   "{:+}",    "{: }",
                           "{:10}",    "{:<10}",    "{:^10}",  "{:*^11}", "{:010}",
                           "{:#012x}", "{:+#012b}", "{:<010}", "{:d}"};
  for (long long V : {0LL, 1LL, -1LL, 8LL, 255LL, -255LL, 123456789LL, LLONG_MIN}) {
    const BigInt X = V;
    for (const char* Opt : Formats) {
      EXPECT_EQ(std::vformat(Opt, std::make_format_args(X)),
                std::vformat(Opt, std::make_format_args(V)))
          << V << " " << Opt;
    }
  }
  const BigInt X = BigArith::ParseOrThrow("-123456789012345678901234567890");
  EXPECT_EQ(std::format("{:_^40}", X), "____-123456789012345678901234567890_____");
  EXPECT_THROW((void)std::vformat("{:.3}", std::make_format_args(X)), std::format_error);
}
#endif

}  // namespace
