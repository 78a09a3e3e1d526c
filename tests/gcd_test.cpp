// The greatest common divisor and the records its result shares.
#include <gtest/gtest.h>

#include "biggcd/biggcd.h"
#include "support/ledger.h"
#include "support/numbers.h"

namespace {

using BigArith::BigInt;
using BigGCD::BigIntGCD;
using TestSupport::SetWords;
using TestSupport::WordsOf;
using Words = TestSupport::Words;

class GcdTest : public TestSupport::LedgerChecked {};

TEST_F(GcdTest, Values) {
  struct Case {
    std::int8_t ASign;
    Words A;
    std::int8_t BSign;
    Words B;
    Words D;
  };
  const Case Cases[] = {
      {0, {}, 0, {}, {}},
      {0, {}, -1, {7}, {7}},
      {-1, {7}, 0, {}, {7}},
      {-1, {12}, 1, {18}, {6}},
      {-1, {12}, -1, {18}, {6}},
      {1, {9}, 1, {9}, {9}},
      {1, {1}, 1, {0, 0, 1}, {1}},
      // (2^64 - 1) and (2^32 - 1): long path first, then one-word steps.
      {1, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, 1, {0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF}},
      // 2^48 + 2^16 = 2^16 (2^32 + 1) and 2^20: 65536.
      {1, {0, 1, 0, 1}, 1, {0, 16}, {0, 1}},
  };
  for (const Case& C : Cases) {
    BigInt A, B, D;
    SetWords(A, C.ASign, C.A);
    SetWords(B, C.BSign, C.B);
    D.AssignWord(5);
    BigIntGCD(D, A, B);
    EXPECT_TRUE(TestSupport::WellFormed(D));
    EXPECT_FALSE(D.IsNeg());
    EXPECT_EQ(D.IsZero() ? Words{} : WordsOf(D), C.D);
    EXPECT_EQ(A.Number->Sign, C.ASign) << "operand changed";
  }
}

TEST_F(GcdTest, ResultSharesTheCallersRecords) {
  {
    BigInt A, B, D;
    A.AssignWord(12);
    B.AssignWord(6);
    BigIntGCD(D, A, B);
    EXPECT_EQ(D.Number, B.Number);
    EXPECT_EQ(B.Number->Refs, 2);
    EXPECT_EQ(A.Number->Refs, 1);
  }
  {
    BigInt A, B, D;
    A.AssignWord(12);
    BigIntGCD(D, A, B);  // B is zero, A not negative: D shares A
    EXPECT_EQ(D.Number, A.Number);
    EXPECT_EQ(A.Number->Refs, 2);
  }
  {
    BigInt A, B, D;
    A.AssignWord(4);
    SetWords(B, 1, {0, 16});  // 1048576
    BigIntGCD(D, A, B);
    EXPECT_EQ(D.Number, A.Number);
    EXPECT_EQ(A.Number->Refs, 2);
    EXPECT_EQ(WordsOf(D), Words{4});
  }
  {
    BigInt A, B, D;
    A.AssignWord(12);
    SetWords(B, -1, {18});
    BigIntGCD(D, A, B);
    EXPECT_NE(D.Number, A.Number);
    EXPECT_NE(D.Number, B.Number);
    EXPECT_EQ(D.Number->Refs, 1);
    EXPECT_EQ(A.Number->Refs, 1);
    EXPECT_EQ(B.Number->Refs, 1);
  }
}

TEST_F(GcdTest, ResultIntoAnOperand) {
  BigInt A, B;
  A.AssignWord(12);
  B.AssignWord(18);
  BigIntGCD(A, A, B);
  EXPECT_EQ(WordsOf(A), Words{6});
}

}  // namespace
