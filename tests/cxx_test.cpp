// The C++ face: ToString, Parse and its errors, bases, Compare, moves.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>

#include "bigarith/cxx.h"
#include "support/capture.h"
#include "support/ledger.h"
#include "support/numbers.h"

namespace {

using BigArith::BigInt;
using BigArith::Parse;
using BigArith::ParseError;
using BigArith::ParseErrorKind;
using BigArith::ToString;
using TestSupport::Words;

class CxxTest : public TestSupport::LedgerChecked {};

// ToString is the text BigIntWrite sends, and calls no hook to make it.
TEST_F(CxxTest, ToStringEqualsTheWrittenPieces) {
  const std::pair<std::int8_t, Words> Cases[] = {{0, {}},
                                                 {1, {1}},
                                                 {-1, {9999}},
                                                 {1, {10000}},
                                                 {-1, {0, 1}},
                                                 {1, {65535, 65535, 65535}},
                                                 {-1, {0, 0, 0, 0, 1}},
                                                 {1, Words(300, 0xABCD)},
                                                 {1, Words(BigArith::MaxWords, 65535)}};
  for (const auto& [Sign, W] : Cases) {
    BigInt X;
    TestSupport::SetWords(X, Sign, W);
    std::string Written;
    {
      TestSupport::HookCapture Capture;
      X.BigIntWrite(BigArith::Output);
      Written = Capture.Written();
    }
    TestSupport::HookCapture Quiet;
    EXPECT_EQ(ToString(X), Written) << W.size() << " words";
    EXPECT_TRUE(Quiet.Calls().empty());
  }
}

// Parse of plain decimal text gives what AssignString gives, without warnings.
TEST_F(CxxTest, ParseAgreesWithAssignStringOnPlainText) {
  for (const char* Text : {"0", "-0", "+0000", "7", "-12", "+00012", "9999", "10000", "65536",
                           "-18446744073709551616", "123456789012345678901234567890"}) {
    BigInt Expected;
    Expected.AssignString(Text);
    TestSupport::HookCapture Quiet;
    const BigArith::ParseResult R = Parse(Text);
    ASSERT_TRUE(R.Ok()) << Text;
    EXPECT_EQ(TestSupport::WordsOf(R.Value()), TestSupport::WordsOf(Expected)) << Text;
    // Error() of a number says so, not std::bad_variant_access.
    try {
      (void)R.Error();
      ADD_FAILURE() << "Error() did not throw for " << Text;
    } catch (const std::logic_error& E) {
      EXPECT_STREQ(E.what(), "Parse succeeded: there is no error");
    }
    EXPECT_EQ(R.Value().Number->Sign, Expected.Number->Sign) << Text;
    EXPECT_TRUE(TestSupport::WellFormed(R.Value()));
    EXPECT_TRUE(Quiet.Calls().empty());
  }
}

TEST_F(CxxTest, ParseErrorsNameTheirKindAndPosition) {
  const std::pair<const char*, ParseError> Cases[] = {
      {"", {ParseErrorKind::Empty, 0}},           {"+", {ParseErrorKind::SignOnly, 1}},
      {"-", {ParseErrorKind::SignOnly, 1}},       {"12a45", {ParseErrorKind::BadCharacter, 2}},
      {" 12", {ParseErrorKind::BadCharacter, 0}}, {"12 ", {ParseErrorKind::BadCharacter, 2}},
      {"$FF", {ParseErrorKind::BadCharacter, 0}}, {"--1", {ParseErrorKind::BadCharacter, 1}},
      {"1-2", {ParseErrorKind::BadCharacter, 1}}, {"+-", {ParseErrorKind::BadCharacter, 1}}};
  for (const auto& [Text, Error] : Cases) {
    TestSupport::HookCapture Quiet;
    const BigArith::ParseResult R = Parse(Text);
    ASSERT_FALSE(R.Ok()) << Text;
    EXPECT_EQ(R.Error(), Error) << Text;
    EXPECT_TRUE(Quiet.Calls().empty());
  }
}

// Each kind has its text; the message names the position where there is one,
// and is what the throwing forms carry and << writes.
TEST_F(CxxTest, ParseErrorsHaveMessages) {
  struct Case {
    std::string Text;
    int Base;
    const char* Message;
  };
  const Case Cases[] = {{"", 10, "empty text"},
                        {"-", 10, "a sign without digits at index 1"},
                        {"12a45", 10, "not a digit at index 2"},
                        {"102", 2, "not a digit at index 2"},
                        {"+z", 35, "not a digit at index 1"},
                        {"1", 1, "base not in 2 to 36"},
                        {"1", 37, "base not in 2 to 36"},
                        {"1" + std::string(157822, '0'), 10, "too large for a BigInt"}};
  for (const Case& C : Cases) {
    const BigArith::ParseResult R = BigArith::Parse(C.Text, C.Base);
    ASSERT_FALSE(R.Ok()) << C.Text;
    EXPECT_EQ(BigArith::Message(R.Error()), C.Message);
    std::ostringstream Os;
    Os << R.Error();
    EXPECT_EQ(Os.str(), C.Message);
    try {
      (void)BigArith::ParseOrThrow(C.Text, C.Base);
      ADD_FAILURE() << "ParseOrThrow did not throw for " << C.Text;
    } catch (const std::invalid_argument& E) {
      EXPECT_STREQ(E.what(), C.Message);
    }
    // Value() of an error throws the same, not std::bad_variant_access.
    try {
      (void)R.Value();
      ADD_FAILURE() << "Value() did not throw for " << C.Text;
    } catch (const std::invalid_argument& E) {
      EXPECT_STREQ(E.what(), C.Message);
    }
  }
  const ParseErrorKind Kinds[] = {ParseErrorKind::Empty, ParseErrorKind::SignOnly,
                                  ParseErrorKind::BadCharacter, ParseErrorKind::TooLarge,
                                  ParseErrorKind::BadBase};
  std::set<std::string> Texts;
  for (ParseErrorKind K : Kinds)
    Texts.insert(BigArith::Message(K));
  EXPECT_EQ(Texts.size(), std::size(Kinds));
  EXPECT_EQ(ToString(BigArith::ParseOrThrow("-00123")), "-123");
}

// Parse with a base: the same rules with the base's digits, letters of
// either case; every base outside 2 to 36 is its own error, and ToString
// refuses such a base.
TEST_F(CxxTest, ParseAndToStringInOtherBases) {
  const std::tuple<const char*, int, const char*> Good[] = {
      {"-ff", 16, "-255"},
      {"FF", 16, "255"},
      {"+0", 2, "0"},
      {"-000", 7, "0"},
      {"zZ", 36, "1295"},
      {"101", 2, "5"},
      {"777", 8, "511"},
      {"00012", 3, "5"},
      {"vv", 32, "1023"},
      {"10", 36, "36"},
      {"1000000000000000000000", 16, "19342813113834066795298816"}};
  for (const auto& [Text, Base, Decimal] : Good) {
    const BigArith::ParseResult R = BigArith::Parse(Text, Base);
    ASSERT_TRUE(R.Ok()) << Text << " base " << Base;
    EXPECT_EQ(ToString(R.Value()), Decimal) << Text << " base " << Base;
    EXPECT_TRUE(TestSupport::WellFormed(R.Value()));
  }
  const std::tuple<const char*, int, ParseError> Bad[] = {
      {"", 16, {ParseErrorKind::Empty, 0}},          {"+", 2, {ParseErrorKind::SignOnly, 1}},
      {"2", 2, {ParseErrorKind::BadCharacter, 0}},   {"19a", 10, {ParseErrorKind::BadCharacter, 2}},
      {"1g", 16, {ParseErrorKind::BadCharacter, 1}}, {"0x1", 16, {ParseErrorKind::BadCharacter, 1}},
      {"z", 35, {ParseErrorKind::BadCharacter, 0}},  {"-+1", 8, {ParseErrorKind::BadCharacter, 1}},
      {"1", 0, {ParseErrorKind::BadBase, 0}},        {"1", 1, {ParseErrorKind::BadBase, 0}},
      {"1", 37, {ParseErrorKind::BadBase, 0}},       {"", -16, {ParseErrorKind::BadBase, 0}}};
  for (const auto& [Text, Base, Error] : Bad) {
    const BigArith::ParseResult R = BigArith::Parse(Text, Base);
    ASSERT_FALSE(R.Ok()) << Text << " base " << Base;
    EXPECT_EQ(R.Error(), Error) << Text << " base " << Base;
  }
  // Text far beyond the limit is refused from its length, without the work
  // of reading it.
  for (int Base : {2, 3, 7, 32, 36}) {
    const BigArith::ParseResult R = BigArith::Parse(std::string(4000000, '1'), Base);
    ASSERT_FALSE(R.Ok()) << Base;
    EXPECT_EQ(R.Error().Kind, ParseErrorKind::TooLarge);
  }
  const BigInt X = -255;
  EXPECT_EQ(ToString(X, 16), "-ff");
  EXPECT_EQ(ToString(X, 2), "-11111111");
  EXPECT_EQ(ToString(X, 36), "-73");
  EXPECT_EQ(ToString(BigArith::Zero, 7), "0");
  for (int Base : {0, 1, 37, -2, 100})
    EXPECT_THROW((void)ToString(X, Base), std::invalid_argument) << Base;
}

// The size limit: 65536^32767 - 1 is the largest number the library holds.
TEST_F(CxxTest, ParseBeyondTheSizeLimitIsAnError) {
  BigInt Largest;
  TestSupport::SetWords(Largest, -1, Words(BigArith::MaxWords, 65535));
  const std::string Text = ToString(Largest);
  ASSERT_EQ(Text.size(), 1 + 157822u);
  const BigArith::ParseResult Back = Parse(Text);
  ASSERT_TRUE(Back.Ok());
  EXPECT_EQ(Compare(Back.Value(), Largest), 0);

  // One more: the same digits with the last one raised by one (it is a 5).
  std::string Over = Text.substr(1);
  ASSERT_EQ(Over.back(), '5');
  Over.back() = '6';
  EXPECT_EQ(Parse(Over).Error(), (ParseError{ParseErrorKind::TooLarge, 0}));
  EXPECT_EQ(Parse("1" + std::string(157822, '0')).Error(),
            (ParseError{ParseErrorKind::TooLarge, 0}));
  // Leading zeros do not count against the limit.
  EXPECT_TRUE(Parse(std::string(200000, '0') + "42").Ok());
}

// Compare on every pair of small values, both signs, against int comparison.
TEST_F(CxxTest, CompareAndOperatorsMatchIntegerOrder) {
  const int Values[] = {-65537, -65536, -65535, -10000, -2, -1, 0, 1, 2, 9999, 65535, 65536, 70000};
  auto Make = [](int V) {
    BigInt X;
    X.AssignString(std::to_string(V));
    return X;
  };
  for (int A : Values) {
    for (int B : Values) {
      const BigInt X = Make(A), Y = Make(B);
      EXPECT_EQ(BigArith::Compare(X, Y), (A > B) - (A < B)) << A << " " << B;
      EXPECT_EQ(X == Y, A == B);
      EXPECT_EQ(X <=> Y, A <=> B);
      EXPECT_EQ(X < Y, A < B);
    }
  }
  BigInt Shared = Make(5);
  const BigInt Same = Shared;
  EXPECT_EQ(BigArith::Compare(Shared, Same), 0);
}

TEST_F(CxxTest, StreamOutputWritesTheDecimalText) {
  BigInt X;
  X.AssignString("-1234567890123456789");
  std::ostringstream Os;
  Os << X << ' ' << BigArith::Zero;
  EXPECT_EQ(Os.str(), "-1234567890123456789 0");
}

// A move hands the share over: Refs stays, the source holds zero.
TEST_F(CxxTest, MovesHandTheShareOverWithoutTouchingRefs) {
  BigInt A;
  A.AssignString("123456789");
  const BigInt Other = A;  // a second share
  BigArith::PBigStruct Rec = A.Number;
  ASSERT_EQ(Rec->Refs, 2);

  BigInt B(std::move(A));
  EXPECT_EQ(B.Number, Rec);
  EXPECT_TRUE(A.IsZero());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(Rec->Refs, 2);

  BigInt C;
  C = std::move(B);  // C's zero record is released
  EXPECT_EQ(C.Number, Rec);
  EXPECT_TRUE(B.IsZero());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(Rec->Refs, 2);

  BigInt& Self = C;
  C = std::move(Self);  // a self-move changes nothing
  EXPECT_EQ(C.Number, Rec);
  EXPECT_EQ(Rec->Refs, 2);

  A.Init();  // a moved-from object takes a value again
  EXPECT_TRUE(A.IsZero());
  B = Other;
  EXPECT_EQ(Rec->Refs, 3);
}

}  // namespace
