// Numbers written as decimal text through the WriteString hook.
#include <gtest/gtest.h>

#include <random>

#include "bigarith/bigarith.h"
#include "support/capture.h"
#include "support/gmp.h"
#include "support/ledger.h"
#include "support/numbers.h"

namespace {

using BigArith::BigInt;
using TestSupport::HookCapture;
using TestSupport::SetWords;
using Pieces = std::vector<std::string>;

// Builds a BigInt from a sign and 16-bit words, has BigIntWrite send its decimal text through the
// hook, and compares what HookCapture recorded. Small values are checked piece by piece, large
// ones as joined text against GMP's own conversion. The capture must exist before the write.
class FormatTest : public TestSupport::LedgerChecked {};

TEST_F(FormatTest, PiecesSentToTheHook) {
  struct Case {
    std::int8_t Sign;
    TestSupport::Words W;
    Pieces Expected;
  };
  // Words run from the lowest up, so {0, 1} is 65536, sent as "6" and "5536". A minus is its own
  // piece, and groups after the first keep their leading zeros.
  const Case Cases[] = {
      {0, {}, {"0"}},
      {1, {10000}, {"1", "0000"}},
      {-1, {0, 1}, {"-", "6", "5536"}},
      {1, {9999}, {"9999"}},
      {1, {0x1000, 0xD4A5, 0xE8}, {"1", "0000", "0000", "0000"}},
      {-1, {7}, {"-", "7"}},
  };
  for (const Case& C : Cases) {
    HookCapture Capture;
    BigInt X;
    SetWords(X, C.Sign, C.W);
    X.BigIntWrite(BigArith::Output);
    EXPECT_EQ(Capture.Texts("WriteString"), C.Expected);
    for (const auto& Call : Capture.Calls())
      EXPECT_EQ(Call.Stream, &BigArith::Output);
  }
}

TEST_F(FormatTest, WritingTwiceGivesTheSameTextAndLeavesTheNumber) {
  std::mt19937_64 Rng(TestSupport::TestSeed());
  BigInt X;
  const TestSupport::Words W = TestSupport::RandomWords(Rng, 40);
  SetWords(X, -1, W);
  HookCapture Capture;
  X.BigIntWrite(BigArith::Output);
  const std::string First = Capture.Written();
  Capture.Clear();
  X.BigIntWrite(BigArith::Output);
  EXPECT_EQ(Capture.Written(), First);
  // W has no sign, so this compares the magnitude only.
  EXPECT_EQ(TestSupport::WordsOf(X), W);
}

TEST_F(FormatTest, LargestNumbersAreWrittenInFull) {
  std::mt19937_64 Rng(TestSupport::TestSeed());
  // Two lengths either side of 2^14 words, then 32767 words: 524272 bits, up to 157,822 digits.
  for (std::size_t Len : {16383u, 16384u, 32767u}) {
    const TestSupport::Words W = TestSupport::RandomWords(Rng, Len);
    BigInt X;
    SetWords(X, 1, W);
    HookCapture Capture;
    X.BigIntWrite(BigArith::Output);
    TestSupport::Mpz Z;
    TestSupport::ToMpz(Z, 1, W);
    EXPECT_EQ(Capture.Written(), Z.Dec()) << Len << " words";
  }
}

}  // namespace
