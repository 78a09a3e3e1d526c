// Hooks, the library start-up and the word reader.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "bigarith/bigarith.h"
#include "support/capture.h"
#include "support/ledger.h"
#include "support/numbers.h"

namespace {

using BigArith::ReadWord;
using BigArith::ShortString;
using BigArith::TextStream;
using BigArith::WordDelimiters;
using TestSupport::StreamOver;

// Built by a static initialiser of this file: the library is ready before it.
struct EarlyUser {
  bool OneWasOne;
  bool HooksInstalled;
  EarlyUser()
      : OneWasOne(BigArith::One.Number != nullptr && BigArith::One.Number->Len == 1 &&
                  BigArith::One.Number->Data[0] == 1),
        HooksInstalled(BigArith::Warning == BigArith::_DoWarning &&
                       BigArith::StdErr == &BigArith::Output) {}
};
const EarlyUser Early;

}  // namespace

namespace EarlyUse {
extern bool OneWasReadyFirst;  // early_user.cpp
bool OneIsPositiveOne() {
  return !BigArith::One.IsNeg() && !BigArith::One.IsZero() && BigArith::One.Number->Len == 1 &&
         BigArith::One.Number->Data[0] == 1;
}
}  // namespace EarlyUse

namespace {

TEST(StartUp, IsDoneBeforeStaticInitialisersOfOtherFiles) {
  EXPECT_TRUE(Early.OneWasOne);
  EXPECT_TRUE(Early.HooksInstalled);
  EXPECT_TRUE(EarlyUse::OneWasReadyFirst);
}

TEST(StartUp, ConstantsHoldTheirValuesInRecordsOfTheirOwn) {
  using namespace BigArith;
  EXPECT_TRUE(TestSupport::WellFormed(Zero));
  EXPECT_TRUE(Zero.IsZero());
  EXPECT_EQ(TestSupport::WordsOf(One), TestSupport::Words{1});
  EXPECT_EQ(TestSupport::WordsOf(Two), TestSupport::Words{2});
  EXPECT_EQ(TestSupport::WordsOf(MinusOne), TestSupport::Words{1});
  EXPECT_NE(MinusOne.Number, One.Number);
  EXPECT_NE(MinusOne.Number->Data, One.Number->Data);
  EXPECT_TRUE(MinusOne.IsNeg());
  EXPECT_FALSE(One.IsNeg());
  EXPECT_FALSE(Two.IsNeg());
  EXPECT_FALSE(Zero.IsNeg());
}

TEST(StartUp, DefaultHooksAndStdErr) {
  using namespace BigArith;
  EXPECT_EQ(Error, _DoError);
  EXPECT_EQ(Warning, _DoWarning);
  EXPECT_EQ(FatalError, _DoFatalError);
  EXPECT_EQ(WriteString, _DoWriteString);
  EXPECT_EQ(ReadString, _DoReadString);
  EXPECT_EQ(StdErr, &Output);
}

// What a stream over a fresh memory file received, after flushing it.
std::string WrittenBy(void (*Body)(TextStream&)) {
  int Fd = memfd_create("hook-out", 0);
  {
    TextStream F(Fd);
    Body(F);
  }  // the stream flushes as it goes
  std::string Out(4096, '\0');
  Out.resize(static_cast<std::size_t>(pread(Fd, Out.data(), Out.size(), 0)));
  close(Fd);
  return Out;
}

TEST(DefaultHooks, WriteWithAndWithoutLineEnd) {
  EXPECT_EQ(WrittenBy([](TextStream& F) { BigArith::_DoWarning(F, "careful"); }), "careful\r\n");
  EXPECT_EQ(WrittenBy([](TextStream& F) { BigArith::_DoError(F, "bad"); }), "bad\r\n");
  EXPECT_EQ(WrittenBy([](TextStream& F) {
              BigArith::_DoWriteString(F, "12");
              BigArith::_DoWriteString(F, "3456");
            }),
            "123456");
}

TEST(DefaultHooks, FatalErrorWritesItsLineAndEndsWithStatusOne) {
  EXPECT_EXIT(
      {
        TextStream Err(2);
        BigArith::_DoFatalError(Err, "Divide by zero");
      },
      ::testing::ExitedWithCode(1), "^Divide by zero\r\n$");
}

TEST(DefaultHooks, ReadStringReadsOneWord) {
  StreamOver In("  first second");
  ShortString S;
  BigArith::_DoReadString(*In, S);
  EXPECT_EQ(S.View(), "first");
  BigArith::ReadString(*In, S);
  EXPECT_EQ(S.View(), "second" + std::string(249, '\x1a'));
}

TEST(Hooks, ReplacedHooksAndRedirectedStdErrReceiveEveryMessage) {
  TestSupport::HookCapture Capture;
  StreamOver Elsewhere("");
  TextStream* Saved = BigArith::StdErr;
  BigArith::StdErr = &*Elsewhere;
  {
    BigArith::BigInt X;
    X.AssignString("");
    X.AssignString("-");
    X.AssignString("1x");
    BigArith::BigInt Q, R;
    BigArith::Divide(Q, X, BigArith::Zero, R);
    X.BigIntWrite(BigArith::Output);
  }
  BigArith::StdErr = Saved;
  using Call = TestSupport::HookCapture::Call;
  const std::vector<Call> Expected = {
      {"Warning", &*Elsewhere, "Empty string. Treating as zero."},
      {"Warning", &*Elsewhere, "Error in string. Treating as zero."},
      {"Warning", &*Elsewhere, "Error has occured in reading a string as a BigInt"},
      {"FatalError", &*Elsewhere, "Divide by zero"},
      {"WriteString", &BigArith::Output, "2"},
  };
  EXPECT_EQ(Capture.Calls(), Expected);
}

struct ReadCase {
  const char* Name;
  std::string Input;
  std::vector<std::string> Words;  // successive ReadWord results
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ReadCase& C, std::ostream* Os) {
  *Os << C.Name;
}

class ReadWordTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadWordTest, GivesTheWordsInOrder) {
  StreamOver In(GetParam().Input);
  for (const std::string& Expected : GetParam().Words) {
    EXPECT_EQ(std::string(ReadWord(*In, WordDelimiters()).View()), Expected);
  }
}

const std::string Eof255(255, '\x1a');

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadWordTest,
    ::testing::Values(
        // The carriage return is consumed with the word; the line feed is
        // skipped by the next read.
        ReadCase{"LineWithCrLf", "  12\r\n34\n", {"12", "34"}},
        ReadCase{"TwoOnOneLine", "-12 18\n", {"-12", "18"}},
        ReadCase{"TabsAndCrOnly", "\t7\r\r8\t", {"7", "8"}},
        // 255 characters, the 256th lost, the next read from the 257th.
        ReadCase{"LongRun",
                 std::string(255, 'a') + "b" + "cde",
                 {std::string(255, 'a'), "cde" + std::string(252, '\x1a')}},
        ReadCase{"ExhaustedInput", "", {Eof255, Eof255}},
        ReadCase{"OnlyDelimiters", " \t\r\n\n ", {Eof255}},
        ReadCase{"EndCutsWord", "12", {"12" + std::string(253, '\x1a'), Eof255}},
        // A code 26 in the input is an ordinary character.
        ReadCase{"RealCode26",
                 "a\x1a"
                 "b c",
                 {"a\x1a"
                  "b",
                  "c" + std::string(254, '\x1a')}},
        ReadCase{"HighBytes", "\xff\x80 \xa0", {"\xff\x80", "\xa0" + std::string(254, '\x1a')}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace

namespace {

// A WriteString hook may call the library, even on the number being written:
// BigIntWrite looks at the record only after the sign is sent.
BigArith::BigInt* Target = nullptr;
const char* NewValue = nullptr;
std::string Sent;
void Reassigning(BigArith::TextStream&, const BigArith::ShortString& S) {
  Sent += S.View();
  Sent += '|';
  if (S.View() == "-" && Target != nullptr) Target->AssignString(NewValue);
}

TEST(HookReentry, WriteStringMayReassignTheNumberBeingWritten) {
  const std::pair<const char*, const char*> Cases[] = {{"123456789", "-|1|2345|6789|"},
                                                       {"0", "-|0|"}};
  for (const auto& [After, Expected] : Cases) {
    BigArith::BigInt X;
    X.AssignString("-98765432109876543210");
    Target = &X;
    NewValue = After;
    Sent.clear();
    const auto Saved = BigArith::WriteString;
    BigArith::WriteString = Reassigning;
    X.BigIntWrite(BigArith::Output);
    BigArith::WriteString = Saved;
    Target = nullptr;
    EXPECT_EQ(Sent, Expected);
  }
}

// A Warning hook may call the library on the number being read: the text
// and the digits are AssignString's own copies, and the value read is
// installed last.
void ReassigningWarning(BigArith::TextStream&, const BigArith::ShortString& S) {
  Sent += S.View();
  Sent += '|';
  if (Target != nullptr) Target->AssignString("-77777777777777777777");
}

TEST(HookReentry, WarningMayReassignTheNumberBeingRead) {
  const std::pair<const char*, const char*> Cases[] = {
      {"12a45", "10002"}, {"-", "0"}, {"", "0"}, {"1x2y3z4w5", "100010001"}};
  for (const auto& [Text, Value] : Cases) {
    BigArith::BigInt X;
    X.AssignString("98765432109876543210");
    Target = &X;
    Sent.clear();
    const auto Saved = BigArith::Warning;
    BigArith::Warning = ReassigningWarning;
    X.AssignString(Text);
    BigArith::Warning = Saved;
    Target = nullptr;
    EXPECT_NE(Sent, "") << Text;
    TestSupport::HookCapture Capture;
    X.BigIntWrite(BigArith::Output);
    EXPECT_EQ(Capture.Written(), Value) << Text;
  }
}

}  // namespace
