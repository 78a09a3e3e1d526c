// Decimal text into numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bigarith/bigarith.h"
#include "support/capture.h"
#include "support/dialogue.h"
#include "support/ledger.h"
#include "support/numbers.h"
#include "support/words.h"

namespace {

using BigArith::BigInt;
using TestSupport::HookCapture;

// Feeds decimal text to BigInt and checks the sign, the words and the exact warnings. The expected
// words come from FromDecimal, a small converter with a test of its own, so the library's parser
// is never measured against itself. A table of cases drives AssignString, and a last test reads
// tokens from a stream with BigIntRead. These three references shorten the warning texts the table
// uses.
const std::string& Empty = TestSupport::Console::EmptyMessage;
const std::string& SignOnly = TestSupport::Console::SignOnlyMessage;
const std::string& BadGroup = TestSupport::Console::BadGroupMessage;

struct ParseCase {
  const char* Name;
  std::string Text;
  std::string Value;  // decimal: an optional "-" and digits
  // The warnings expected, in order, one entry for each time a text is given.
  std::vector<std::string> Warnings;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ParseCase& C, std::ostream* Os) {
  *Os << C.Name;
}

// Sign and words of decimal text, worked out here, apart from the library.
struct Number {
  std::int8_t Sign = 0;
  // Lowest word first, with no zero word at the top; empty for zero.
  TestSupport::Words Magnitude;
};

// Multiplies the number so far by ten and adds the next digit, word by word. For "65536" the last
// step is 6553 * 10 + 6 = 65536: the low word becomes 0 and the carry 1 is appended, giving {0,
// 1}. Expects only digits after an optional "-".
Number FromDecimal(const std::string& Text) {
  Number N;
  const bool Negative = !Text.empty() && Text[0] == '-';
  for (std::size_t I = Negative ? 1 : 0; I < Text.size(); ++I) {
    std::uint32_t Carry = static_cast<std::uint32_t>(Text[I] - '0');
    for (std::uint16_t& W : N.Magnitude) {
      // At most 65535 * 10 + 9 = 655359, so 32 bits are enough and the carry stays at 9 or below.
      const std::uint32_t V = W * 10u + Carry;
      W = static_cast<std::uint16_t>(V);
      Carry = V >> 16;
    }
    // Appending only a nonzero carry keeps leading zeros from making words.
    if (Carry != 0) N.Magnitude.push_back(static_cast<std::uint16_t>(Carry));
  }
  // The sign is set last, from the words, so "-0" ends with sign 0.
  if (!N.Magnitude.empty()) N.Sign = Negative ? -1 : 1;
  return N;
}

TEST(FromDecimal, WordsOfKnownValues) {
  EXPECT_EQ(FromDecimal("0").Sign, 0);
  EXPECT_EQ(FromDecimal("-65536").Sign, -1);
  EXPECT_EQ(FromDecimal("-65536").Magnitude, (TestSupport::Words{0, 1}));
  EXPECT_EQ(FromDecimal("18446744073709551615").Magnitude,
            (TestSupport::Words{65535, 65535, 65535, 65535}));
}

class ParseTest : public TestSupport::LedgerChecked,
                  public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseTest, ValueAndWarnings) {
  const ParseCase& C = GetParam();
  HookCapture Capture;
  BigInt X;
  X.AssignWord(4321);  // parsing replaces whatever the object held
  X.AssignString(C.Text);
  // Stops the test on a malformed number before its record is read below.
  ASSERT_TRUE(TestSupport::WellFormed(X));
  const Number Want = FromDecimal(C.Value);
  EXPECT_EQ(X.Number->Sign, Want.Sign);
  EXPECT_EQ(TestSupport::WordsOf(X), Want.Magnitude);
  EXPECT_EQ(Capture.Texts("Warning"), C.Warnings);
  for (const auto& Call : Capture.Calls())
    EXPECT_EQ(Call.Stream, BigArith::StdErr);
}

const std::string Digits255 = "1" + std::string(254, '7');
// 255 characters of code 26, the word a reader gets once the input has ended.
const std::string Eof255(255, '\x1a');

// Groups of four are counted from the right, and a bad group still adds a value: the position of
// the character it failed at. "12a45" splits into "1" and "2a45"; the "a" is second, so the result
// is 1 * 10000 + 2 = 10002. "12345678:" fails at the fourth character of "678:" and ends in 0004.
// A group of blanks counts as 1. A "+" or a leading blank inside a group is accepted, so "1+234"
// gives 10234 without a warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTest,
    ::testing::Values(
        ParseCase{"Padded", " \t +00012 \t\r\n", "12", {}}, ParseCase{"MinusZero", "-0", "0", {}},
        ParseCase{"MinusZeros", "-0000", "0", {}}, ParseCase{"TwoGroups", "12345", "12345", {}},
        ParseCase{"Negative", "-12", "-12", {}},
        ParseCase{"BadGroup", "12a45", "10002", {BadGroup}}, ParseCase{"Hex", "$FF", "255", {}},
        ParseCase{"InnerSpace", "1 234", "10234", {}}, ParseCase{"MinusSpaceFive", "- 5", "-5", {}},
        ParseCase{"MinusTwoSpaces", "-  1234", "-11234", {BadGroup}},
        ParseCase{"FourSpaces", "1    2345", "100012345", {BadGroup}},
        ParseCase{"GroupWithPlus", "1+234", "10234", {}},
        ParseCase{"Digits255", Digits255, Digits255, {}},
        ParseCase{"ExhaustedInput", Eof255, "0", {Empty}}, ParseCase{"Empty", "", "0", {Empty}},
        ParseCase{"Blanks", " \t\x01 ", "0", {Empty}}, ParseCase{"OnlyPlus", "+", "0", {SignOnly}},
        ParseCase{"OnlyMinus", " - ", "0", {SignOnly}},
        ParseCase{"Garbage", "abcdefgh", "10001", {BadGroup, BadGroup}},
        ParseCase{"HighBytes", "\xff\xfe", "1", {BadGroup}},
        // The character after "9": no digit, in a group of its own or in a run.
        ParseCase{"Colon", "1:23", "2", {BadGroup}},
        ParseCase{"ColonInRun", "12345678:", "123450004", {BadGroup}},
        // Groups with a value below zero fail at their "-".
        ParseCase{"InnerMinus", "12-345", "120001", {BadGroup}},
        ParseCase{"SpaceMinus", "1 -23", "10002", {BadGroup}},
        ParseCase{"MinusHex", "1-$FF", "10001", {BadGroup}},
        ParseCase{"MinusZerosGroup", "1-000", "10000", {}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

class ParseStreamTest : public TestSupport::LedgerChecked {};

TEST_F(ParseStreamTest, BigIntReadTakesTokensFromTheStream) {
  HookCapture Capture;
  TestSupport::StreamOver In("  -12\r\n18\n");
  BigInt A, B, C;
  A.BigIntRead(*In);
  B.BigIntRead(*In);
  // The stream holds two tokens, so this third read meets the end of input: C becomes 0 and the
  // one warning is given.
  C.BigIntRead(*In);
  A.BigIntWrite(BigArith::Output);
  B.BigIntWrite(BigArith::Output);
  C.BigIntWrite(BigArith::Output);
  // The three numbers are written with nothing between them: "-12", "18" and "0".
  EXPECT_EQ(Capture.Written(), "-12180");
  EXPECT_EQ(Capture.Texts("Warning"), std::vector<std::string>{Empty});
}

}  // namespace
