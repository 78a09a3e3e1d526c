// Decimal text into numbers.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "bigarith/bigarith.h"
#include "support/capture.h"
#include "support/dialogue.h"
#include "support/gmp.h"
#include "support/ledger.h"
#include "support/numbers.h"

namespace {

using BigArith::BigInt;
using TestSupport::HookCapture;

const std::string& Empty = TestSupport::Console::EmptyMessage;
const std::string& SignOnly = TestSupport::Console::SignOnlyMessage;
const std::string& BadGroup = TestSupport::Console::BadGroupMessage;

struct ParseCase {
  const char* Name;
  std::string Text;
  std::string Value;  // decimal, as GMP reads it
  std::vector<std::string> Warnings;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ParseCase& C, std::ostream* Os) {
  *Os << C.Name;
}

class ParseTest : public TestSupport::LedgerChecked,
                  public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseTest, ValueAndWarnings) {
  const ParseCase& C = GetParam();
  HookCapture Capture;
  BigInt X;
  X.AssignWord(4321);  // parsing replaces whatever the object held
  X.AssignString(C.Text);
  EXPECT_TRUE(TestSupport::WellFormed(X));
  TestSupport::Mpz Got;
  TestSupport::ToMpz(Got, X);
  EXPECT_EQ(Got.Dec(), C.Value);
  EXPECT_EQ(Capture.Texts("Warning"), C.Warnings);
  for (const auto& Call : Capture.Calls())
    EXPECT_EQ(Call.Stream, BigArith::StdErr);
}

const std::string Digits255 = "1" + std::string(254, '7');
const std::string Eof255(255, '\x1a');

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
        // Groups with a value below zero fail at their "-".
        ParseCase{"InnerMinus", "12-345", "120001", {BadGroup}},
        ParseCase{"SpaceMinus", "1 -23", "10002", {BadGroup}},
        ParseCase{"MinusHex", "1-$FF", "10001", {BadGroup}},
        ParseCase{"MinusZerosGroup", "1-000", "10000", {}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

class ParseGmpTest : public TestSupport::LedgerChecked {};

std::string Check(const std::string& Text) {
  HookCapture Capture;
  BigInt X;
  X.AssignString(Text);
  EXPECT_TRUE(Capture.Calls().empty()) << Text;
  TestSupport::Mpz Got;
  TestSupport::ToMpz(Got, X);
  return Got.Dec();
}

// Text read by the library and by GMP gives the same number, and writing it
// back gives GMP's text.
void ExpectRoundTrip(const std::string& Text) {
  TestSupport::Mpz Expected(Text);
  ASSERT_EQ(Check(Text), Expected.Dec()) << Text;
  HookCapture Capture;
  BigInt X;
  X.AssignString(Text);
  X.BigIntWrite(BigArith::Output);
  ASSERT_EQ(Capture.Written(), Expected.Dec()) << Text;
}

TEST_F(ParseGmpTest, RandomValuesOfEveryLength) {
  std::mt19937_64 Rng(TestSupport::TestSeed());
  for (std::size_t Len = 1; Len <= 254; ++Len) {
    for (int K = 0; K < 8; ++K) {
      std::string T;
      if (K % 2) T += '-';
      for (std::size_t I = 0; I < Len; ++I)
        T += static_cast<char>('0' + Rng() % 10);
      if (T.size() > 255) T.resize(255);
      ExpectRoundTrip(T);
    }
  }
}

TEST_F(ParseGmpTest, RunsOfNinesAndZerosAcrossGroupEdges) {
  for (std::size_t K = 1; K <= 254; ++K) {
    ExpectRoundTrip("1" + std::string(K, '0'));  // 10^k
    ExpectRoundTrip(std::string(K, '9'));        // 10^k - 1
    ExpectRoundTrip("-" + std::string(K, '9'));
    ExpectRoundTrip(std::string(K, '0') + "7");  // leading zeros
  }
  for (std::size_t G = 1; 4 * G + 1 <= 255; ++G) {
    ExpectRoundTrip("1" + std::string(4 * G - 1, '0') + "1");  // 10000^g + 1
    ExpectRoundTrip(std::string(4 * G, '9'));                  // 10000^g - 1
  }
}

TEST_F(ParseGmpTest, BigIntReadTakesTokensFromTheStream) {
  HookCapture Capture;
  TestSupport::StreamOver In("  -12\r\n18\n");
  BigInt A, B, C;
  A.BigIntRead(*In);
  B.BigIntRead(*In);
  C.BigIntRead(*In);
  A.BigIntWrite(BigArith::Output);
  B.BigIntWrite(BigArith::Output);
  C.BigIntWrite(BigArith::Output);
  EXPECT_EQ(Capture.Written(), "-12180");
  EXPECT_EQ(Capture.Texts("Warning"), std::vector<std::string>{Empty});
}

}  // namespace
