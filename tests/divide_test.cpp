// Division: the kernels' rare branches, the result shapes and the sign rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bigarith/bigarith.h"
#include "bigarith/divkernels.h"
#include "bigarith/limbs.h"
#include "bigarith/limbs/branches.h"
#include "support/capture.h"
#include "support/kernels.h"
#include "support/ledger.h"
#include "support/numbers.h"

namespace {

using BigArith::BigInt;
using BigArith::Divide;
using TestSupport::SetWords;
using TestSupport::WordsOf;
using Words = TestSupport::Words;
using TestSupport::KernelResult;
using TestSupport::LongDivide;

// Each case drives one rare branch of the long division; the add-back count
// shows whether the step ran.
TEST(DivKernel, AddBackAndTrialDigit65535) {
  // 2^48 / (2^32 + 1): the upper digit needs add-back, the lower one takes 65535.
  const std::uint64_t Before = BigArith::DivAddBackCount();
  const KernelResult K = LongDivide({0, 0, 0, 1}, {1, 0, 1});
  EXPECT_EQ(K.Q, Words{65535});
  EXPECT_EQ(K.R, (Words{0x0001, 0xFFFF}));  // 4294901761
  EXPECT_EQ(BigArith::DivAddBackCount(), Before + 1);
}

TEST(DivKernel, TrialDigit65535SkipsTheCorrectionTest) {
  // 140733193453568 / 2147418114: one correction above, then 65535 with
  // lo + v1 > 65535 so the test is skipped.
  const std::uint64_t Before = BigArith::DivAddBackCount();
  const KernelResult K = LongDivide({0, 1, 32767}, {2, 32767});
  EXPECT_EQ(K.Q, Words{65535});
  EXPECT_EQ(K.R, (Words{0x0002, 0x7FFE}));  // 2147352578
  EXPECT_EQ(BigArith::DivAddBackCount(), Before) << "a two-word divisor never adds back";
}

TEST(DivKernel, DigitCorrectedTwiceUntilRHatOverflows) {
  // 140733193388032 / 2147549182 = 65532 remainder 393208: the corrections
  // alone make the digit right, so no add-back follows.
  const std::uint64_t Before = BigArith::DivAddBackCount();
  const KernelResult K = LongDivide({0, 0, 32767}, {65534, 32768});
  EXPECT_EQ(K.Q, Words{65532});
  EXPECT_EQ(K.R, (Words{0xFFF8, 0x0005}));  // 393208
  EXPECT_EQ(BigArith::DivAddBackCount(), Before);
}

// The same three rare branches one level up, in the 64-bit limbs that Divide
// and Res work in: base 2^64 in place of 2^16, a shift in place of d.
TEST(LimbKernel, RareBranchesOfTheTrialDigit) {
  using Limbs = std::vector<std::uint64_t>;
  constexpr std::uint64_t Max = ~std::uint64_t{0}, Half = std::uint64_t{1} << 63;
  struct Case {
    const char* What;
    Limbs U, V, Q, R;
    std::uint64_t AddBacks;
  };
  const Case Cases[] = {
      {"add-back, then the largest digit", {0, 0, 0, 1}, {1, 0, 1}, {Max}, {1, Max}, 1},
      {"largest digit, correction test skipped",
       {0, 1, Half - 1},
       {2, Half - 1},
       {Max},
       {2, Half - 2},
       0},
      {"corrected twice", {0, 0, Half - 1}, {Max - 1, Half}, {Max - 3}, {Max - 7, 5}, 0},
      // The trial digit 2 is one too large by exactly the bit that the
      // divisor's third limb shifts into the second: the correction test
      // sees it only with that bit, and without the test the step adds back.
      {"corrected by the bit shifted in from the divisor's third limb",
       {Half, Max - 1, Half + 1},
       {Half + 1, Max, Half / 2},
       {1},
       {Max, Max - 1, Half / 2},
       0},
  };
  for (const Case& C : Cases) {
    const std::uint64_t AddBacksBefore = BigArith::Detail::DivBranches().AddBack;
    Limbs U = C.U;
    U.push_back(0x5A5A5A5A);  // working limb
    Limbs Q(C.U.size() - C.V.size() + 1, 0x5A5A5A5A);
    const std::size_t RLen =
        BigArith::Limbs::DivRem(Q.data(), U.data(), C.U.size(), C.V.data(), C.V.size());
    U.resize(RLen);
    while (!Q.empty() && Q.back() == 0)
      Q.pop_back();
    EXPECT_EQ(Q, C.Q) << C.What;
    EXPECT_EQ(U, C.R) << C.What;
    EXPECT_EQ(BigArith::Detail::DivBranches().AddBack - AddBacksBefore, C.AddBacks) << C.What;
  }
}

TEST(DivKernel, DivisorTopWord65535UsesScaleOne) {
  // (2^32 - 1) * 3 + 5 = 12884901890; by 0xFFFFFFFF gives 3 remainder 5.
  Words V{0xFFFF, 0xFFFF};
  Words U{0x0002, 0x0000, 0x0003};
  KernelResult K = LongDivide(U, V);
  EXPECT_EQ(K.Q, Words{3});
  EXPECT_EQ(K.R, Words{5});
  // With scale 1 the divisor comes back unchanged.
  Words U2{0x0002, 0x0000, 0x0003, 0};
  Words Q(2);
  std::uint16_t L;
  BigArith::_DoDiv(U2.data(), V.data(), Q.data(), 3, 2, L);
  EXPECT_EQ(V, (Words{0xFFFF, 0xFFFF}));
}

TEST(DivKernel, ShortDivision) {
  Words A{0, 0, 1};  // 2^32
  Words P(3);
  std::uint16_t M;
  EXPECT_EQ(BigArith::_DoDivideByWord(A.data(), P.data(), 3, 3, M), 1);
  EXPECT_EQ(M, 2);
  EXPECT_EQ(Words(P.begin(), P.begin() + M), (Words{0x5555, 0x5555}));
  EXPECT_EQ(A, (Words{0, 0, 1}));
}

class DivideTest : public TestSupport::LedgerChecked {};

// X as a number: its sign and the 16-bit words of its magnitude.
void SetInt(BigInt& X, std::int64_t V) {
  std::uint64_t M = V < 0 ? 0 - static_cast<std::uint64_t>(V) : static_cast<std::uint64_t>(V);
  Words W;
  for (; M != 0; M >>= 16)
    W.push_back(static_cast<std::uint16_t>(M & 0xFFFF));
  SetWords(X, static_cast<std::int8_t>((V > 0) - (V < 0)), W);
}

std::int64_t IntOf(const BigInt& X) {
  std::uint64_t M = 0;
  for (std::size_t I = X.Number->Len; I-- > 0;)
    M = M << 16 | X.Number->Data[I];
  return X.Number->Sign < 0 ? -static_cast<std::int64_t>(M) : static_cast<std::int64_t>(M);
}

// Every pair of small signed values, and values around the word edges, on
// both paths: quotient and remainder as the built-in / and % give them
// (truncation toward zero, the remainder with the dividend's sign).
TEST_F(DivideTest, TruncatesTowardZeroAndRemainderTakesTheDividendsSign) {
  std::vector<std::int64_t> Values;
  for (std::int64_t V = -40; V <= 40; ++V)
    Values.push_back(V);
  for (std::int64_t V :
       {65535LL, 65536LL, 65537LL, 4294967295LL, 4294967296LL, 281474976710655LL}) {
    Values.push_back(V);
    Values.push_back(-V);
  }
  for (std::int64_t B : Values) {
    for (std::int64_t C : Values) {
      if (C == 0) continue;
      BigInt LB, LC, Q, R;
      SetInt(LB, B);
      SetInt(LC, C);
      Divide(Q, LB, LC, R);
      ASSERT_TRUE(TestSupport::WellFormed(Q)) << B << " / " << C;
      ASSERT_TRUE(TestSupport::WellFormed(R)) << B << " / " << C;
      ASSERT_EQ(IntOf(Q), B / C) << B << " / " << C;
      ASSERT_EQ(IntOf(R), B % C) << B << " % " << C;
    }
  }
}

TEST_F(DivideTest, SingleWordPathShapes) {
  BigInt B, C, Q, R;
  SetWords(B, 1, {5});
  SetWords(C, 1, {7});
  Divide(Q, B, C, R);
  EXPECT_TRUE(Q.IsZero());
  EXPECT_NE(R.Number, B.Number) << "a one-word divisor gives the remainder its own record";
  EXPECT_EQ(R.Number->MemLen, 1);
  EXPECT_EQ(WordsOf(R), Words{5});

  SetWords(B, 1, {0, 0, 1});
  SetWords(C, 1, {3});
  Divide(Q, B, C, R);
  EXPECT_EQ(Q.Number->Len, 2);
  EXPECT_EQ(Q.Number->MemLen, 3) << "the quotient keeps its working array";
}

TEST_F(DivideTest, ShorterDividendSharesItsRecordAsTheRemainder) {
  BigInt B, C, Q, R;
  SetWords(B, -1, {5});
  SetWords(C, 1, {0, 1});
  Q.AssignWord(3);
  Divide(Q, B, C, R);
  EXPECT_TRUE(Q.IsZero());
  EXPECT_EQ(R.Number, B.Number);
  EXPECT_EQ(B.Number->Refs, 2);
}

// Near the 65535 bound of Refs the remainder still shares the dividend's
// record: only the record's own holders count, no temporary share.
TEST_F(DivideTest, ShorterDividendSharesItsRecordUpTo65535Holders) {
  BigInt B, C, Q, R;
  B.AssignWord(5);
  SetWords(C, 1, {0, 1});
  const std::vector<BigInt> Holders(65533, B);
  ASSERT_EQ(B.Number->Refs, 65534);
  BigArith::Res(R, B, C);
  EXPECT_EQ(R.Number, B.Number);
  EXPECT_EQ(B.Number->Refs, 65535);
  BigInt R2;
  R.AssignZero();
  Divide(Q, B, C, R2);
  EXPECT_TRUE(Q.IsZero());
  EXPECT_EQ(R2.Number, B.Number);
  EXPECT_EQ(B.Number->Refs, 65535);
}

TEST_F(DivideTest, LongPathShapes) {
  BigInt B, C, Q, R;
  SetWords(B, 1, {0, 0, 1});  // 65536^2
  SetWords(C, 1, {0, 1});     // 65536
  Divide(Q, B, C, R);
  EXPECT_EQ(WordsOf(Q), (Words{0, 1}));
  EXPECT_EQ(Q.Number->MemLen, 2);
  EXPECT_TRUE(R.IsZero());

  // Equal lengths, larger divisor: quotient 0, remainder a copy of the dividend.
  SetWords(B, 1, {9, 5});
  SetWords(C, -1, {0, 6});
  Divide(Q, B, C, R);
  EXPECT_TRUE(Q.IsZero());
  EXPECT_NE(R.Number, B.Number);
  EXPECT_EQ(WordsOf(R), (Words{9, 5}));
  EXPECT_EQ(R.Number->MemLen, 2) << "a long-path remainder gets an exact-size array";

  SetWords(B, 1, {0, 0, 0, 1});
  SetWords(C, 1, {1, 0, 1});
  Divide(Q, B, C, R);
  EXPECT_EQ(WordsOf(Q), Words{65535});
  EXPECT_EQ(Q.Number->MemLen, 2) << "the quotient keeps its working array";
  EXPECT_EQ(WordsOf(R), (Words{1, 65535}));
  EXPECT_EQ(R.Number->MemLen, 2);
}

// A target that alone holds a record of the very shape a result needs takes
// the result in its own array; one whose record is shared, or of another
// size, gets a new record, and the other holders keep their value.
TEST_F(DivideTest, ResultsGoIntoTargetsOwnArraysOnlyWhenTheShapesAgree) {
  struct Case {
    Words B, C, Q, R;
  };
  const Case Cases[] = {
      {{0, 0, 0, 1}, {1, 0, 1}, {65535}, {1, 65535}},  // long path
      {{1, 2, 3}, {5, 6}, {32767}, {32774, 5}},
      {{100, 0, 1}, {7}, {18738, 9362}, {6}},  // single-word path
  };
  for (const Case& C : Cases) {
    BigInt B, D, Q, R;
    SetWords(B, -1, C.B);
    SetWords(D, 1, C.C);
    Divide(Q, B, D, R);
    const BigArith::PBigStruct QRec = Q.Number, RRec = R.Number;
    const BigArith::PWordArray QData = Q.Number->Data, RData = R.Number->Data;
    const std::uint16_t QMem = Q.Number->MemLen;

    // Held alone, same shapes: the same records and arrays, the same value.
    Divide(Q, B, D, R);
    EXPECT_EQ(Q.Number->Data, QData);
    EXPECT_EQ(R.Number->Data, RData);
    EXPECT_EQ(WordsOf(Q), C.Q);
    EXPECT_EQ(WordsOf(R), C.R);
    EXPECT_EQ(Q.Number->Sign, -1);
    EXPECT_EQ(R.Number->Sign, -1);

    // Shared: the other holders keep the old value, the targets get new records.
    const BigInt QKeep(Q), RKeep(R);
    SetWords(B, 1, C.B);
    Divide(Q, B, D, R);
    EXPECT_NE(Q.Number, QRec);
    EXPECT_NE(R.Number, RRec);
    EXPECT_EQ(QKeep.Number->Sign, -1);
    EXPECT_EQ(RKeep.Number->Sign, -1);
    EXPECT_EQ(WordsOf(RKeep), C.R);
    EXPECT_EQ(WordsOf(Q), C.Q);
    EXPECT_EQ(Q.Number->Sign, 1);
    EXPECT_EQ(R.Number->Sign, 1);
    EXPECT_EQ(Q.Number->MemLen, QMem);
    EXPECT_EQ(R.Number->MemLen, C.R.size());

    // In place again, with the other sign.
    const BigArith::PWordArray QNew = Q.Number->Data, RNew = R.Number->Data;
    SetWords(B, -1, C.B);
    Divide(Q, B, D, R);
    EXPECT_EQ(Q.Number->Data, QNew);
    EXPECT_EQ(R.Number->Data, RNew);
    EXPECT_EQ(Q.Number->Sign, -1);
    EXPECT_EQ(R.Number->Sign, -1);

    // Another size: the remainder's array stays exact, the quotient's the working size.
    BigInt Q2, R2;
    SetWords(Q2, 1, Words(QMem + 1, 1));
    SetWords(R2, 1, Words(C.R.size() + 1, 1));
    Divide(Q2, B, D, R2);
    EXPECT_EQ(WordsOf(Q2), C.Q);
    EXPECT_EQ(WordsOf(R2), C.R);
    EXPECT_EQ(Q2.Number->MemLen, QMem);
    EXPECT_EQ(R2.Number->MemLen, C.R.size());
  }
}

TEST_F(DivideTest, RemainderTargetSharingTheDivisor) {
  BigInt U, V, R;
  SetWords(U, 1, {100});
  SetWords(V, 1, {7});
  R.Assign(V);
  const BigArith::PBigStruct Rec = V.Number;
  BigArith::Res(R, U, V);
  EXPECT_EQ(V.Number, Rec);
  EXPECT_EQ(Rec->Refs, 1);
  EXPECT_EQ(WordsOf(V), Words{7});
  EXPECT_EQ(WordsOf(R), Words{2});
}

TEST_F(DivideTest, ZeroDivisorCallsFatalErrorAndLeavesTargets) {
  TestSupport::HookCapture Capture;
  for (std::int8_t BSign : {1, 0}) {  // zero by zero takes the same step
    BigInt B, Zero, Q, R;
    SetWords(B, BSign, {12});
    Q.AssignWord(1);
    R.AssignWord(2);
    const BigArith::PBigStruct QRec = Q.Number, RRec = R.Number;
    Divide(Q, B, Zero, R);
    BigArith::Res(R, B, Zero);
    EXPECT_EQ(Q.Number, QRec);
    EXPECT_EQ(R.Number, RRec);
    EXPECT_EQ(WordsOf(R), Words{2});
  }
  EXPECT_EQ(Capture.Texts("FatalError"), std::vector<std::string>(4, "Divide by zero"));
  for (const auto& Call : Capture.Calls())
    EXPECT_EQ(Call.Stream, BigArith::StdErr);
}

TEST(DivideDeath, DefaultFatalHookEndsWithStatusOne) {
  EXPECT_EXIT(
      {
        dup2(2, 1);
        BigInt B;
        BigInt Q;
        BigInt R;
        B.AssignWord(1);
        Divide(Q, B, BigArith::Zero, R);
      },
      ::testing::ExitedWithCode(1), "^Divide by zero\r\n$");
}

// Targets that are the operands themselves still get the right results.
TEST_F(DivideTest, TargetsMayBeTheOperands) {
  struct Case {
    Words B, C, Q, R;
  };
  const Case Cases[] = {
      {{100}, {7}, {14}, {2}},                         // single-word path
      {{5}, {0, 1}, {}, {5}},                          // shorter dividend
      {{0, 0, 0, 1}, {1, 0, 1}, {65535}, {1, 65535}},  // long path
      {{1, 2, 3}, {5, 6}, {32767}, {32774, 5}},        // either result fits the divisor's array
  };
  // Where quotient and remainder go: a separate object, the dividend or the divisor.
  enum Target { Separate, Dividend, Divisor };
  const std::pair<Target, Target> Shapes[] = {{Dividend, Separate}, {Separate, Dividend},
                                              {Divisor, Separate},  {Separate, Divisor},
                                              {Dividend, Divisor},  {Divisor, Dividend}};
  auto Value = [](const BigInt& X) { return X.IsZero() ? Words{} : WordsOf(X); };
  for (const Case& C : Cases) {
    for (const auto& [QWhere, RWhere] : Shapes) {
      BigInt B, D, Spare;
      SetWords(B, 1, C.B);
      SetWords(D, 1, C.C);
      auto Pick = [&](Target T) { return T == Dividend ? &B : T == Divisor ? &D : &Spare; };
      BigInt* QT = Pick(QWhere);
      BigInt* RT = Pick(RWhere);
      Divide(*QT, B, D, *RT);
      EXPECT_EQ(Value(*QT), C.Q) << "quotient into " << QWhere << ", remainder into " << RWhere;
      EXPECT_EQ(Value(*RT), C.R) << "quotient into " << QWhere << ", remainder into " << RWhere;
    }
    // One object for both targets gets the remainder.
    BigInt B, D;
    SetWords(B, 1, C.B);
    SetWords(D, 1, C.C);
    BigInt Both;
    Divide(Both, B, D, Both);
    EXPECT_EQ(Value(Both), C.R);
    Divide(B, B, D, B);
    EXPECT_EQ(Value(B), C.R);
  }
}

}  // namespace
