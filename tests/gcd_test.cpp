// The greatest common divisor and the records its result shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "biggcd/biggcd.h"
#include "support/heapledger.h"
#include "support/ledger.h"
#include "support/numbers.h"
#include "support/random.h"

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

// 4 and 1048576: the first step's remainder shares U's record, which is A's,
// and D ends up sharing it, also when A's record already has 65533 holders.
TEST_F(GcdTest, ResultSharesTheDividendsRecordNearTheShareLimit) {
  BigInt A, B, D;
  A.AssignWord(4);
  SetWords(B, 1, {0, 16});  // 1048576
  const std::vector<BigInt> Holders(65532, A);
  ASSERT_EQ(A.Number->Refs, 65533);
  BigIntGCD(D, A, B);
  EXPECT_EQ(D.Number, A.Number);
  EXPECT_EQ(A.Number->Refs, 65534);
}

// Euclid's loop word for word, on Res and record sharing: the reference the
// library's BigIntGCD must match in everything a caller can see.
void ReferenceGcd(BigInt& D, const BigInt& A, const BigInt& B) {
  BigInt U;
  BigInt V;
  BigInt R;
  BigArith::AbsValue(U, A);
  BigArith::AbsValue(V, B);
  // Euclid takes fewer steps than 1.45 times the bits of the smaller
  // operand, plus 2: a faulty Res that loops fails here, not by a timeout.
  const std::size_t Bound = 24 * std::size_t{B.Number->Len} + 24 * A.Number->Len + 2;
  for (std::size_t Steps = 0; !V.IsZero(); ++Steps) {
    if (Steps > Bound) {
      ADD_FAILURE() << "Euclid's loop did not end in " << Bound << " steps";
      break;
    }
    BigArith::Res(R, U, V);
    U.Assign(V);
    V.Assign(R);
  }
  D.Assign(U);
  U.Done();
  V.Done();
  R.Done();
}

// What a caller sees after BigIntGCD(D, A, B): the value, which record D
// holds (A's, B's or its own), the shares in each, Len and MemLen.
struct Seen {
  Words Value;
  int Holds;  // 0 its own record, 1 A's, 2 B's
  std::uint16_t ARefs, BRefs, DRefs, Len, MemLen;
  bool operator==(const Seen&) const = default;
};

Seen Run(void (*Gcd)(BigInt&, const BigInt&, const BigInt&), std::int8_t ASign, const Words& AW,
         std::int8_t BSign, const Words& BW, std::size_t MoreA = 0, std::size_t MoreB = 0) {
  BigInt A, B, D;
  SetWords(A, ASign, AW);
  SetWords(B, BSign, BW);
  // Other holders of the operands' records, up to the bound of the shares.
  const std::vector<BigInt> HoldA(MoreA, A), HoldB(MoreB, B);
  Gcd(D, A, B);
  const BigArith::TBigStruct& R = *D.Number;
  return {R.Sign == 0 ? Words{} : WordsOf(D),
          D.Number == A.Number   ? 1
          : D.Number == B.Number ? 2
                                 : 0,
          A.Number->Refs,
          B.Number->Refs,
          R.Refs,
          R.Len,
          R.MemLen};
}

void ExpectSameAsReference(std::int8_t ASign, const Words& AW, std::int8_t BSign, const Words& BW,
                           std::size_t MoreA = 0, std::size_t MoreB = 0) {
  const Seen Ref = Run(ReferenceGcd, ASign, AW, BSign, BW, MoreA, MoreB);
  const Seen Got = Run(BigIntGCD, ASign, AW, BSign, BW, MoreA, MoreB);
  ASSERT_TRUE(Got == Ref) << AW.size() << " and " << BW.size() << " words, signs " << int(ASign)
                          << " " << int(BSign) << ": holds " << Got.Holds << "/" << Ref.Holds
                          << ", len " << Got.Len << "/" << Ref.Len << ", memlen " << Got.MemLen
                          << "/" << Ref.MemLen;
}

// Random pairs of every length up to 300 words, then on to 20,000 digits
// (16610 words), some with a large common factor, against the reference loop.
TEST_F(GcdTest, SameAsTheReferenceLoopOnRandomPairs) {
  std::mt19937_64 Rng(20261222);
  std::vector<std::size_t> Lengths;
  for (std::size_t L = 1; L <= 300; ++L)
    Lengths.push_back(L);
  for (std::size_t L = 301; L <= 4152; L += 71)
    Lengths.push_back(L);
  for (std::size_t L : {6229, 10381, 16610})
    Lengths.push_back(L);
  for (std::size_t L : Lengths) {
    const std::size_t Other = 1 + Rng() % (L + 3);
    const std::int8_t ASign = Rng() % 2 ? 1 : -1, BSign = Rng() % 2 ? 1 : -1;
    ExpectSameAsReference(ASign, TestSupport::RandomWords(Rng, L), BSign,
                          TestSupport::RandomWords(Rng, Other));
    if (HasFatalFailure()) return;
    // A planted common factor: both are multiples of one random number.
    const Words F = TestSupport::RandomWords(Rng, 1 + L / 2);
    const Words PW = TestSupport::Multiply(F, TestSupport::RandomWords(Rng, 1 + L / 2));
    const Words QW =
        TestSupport::Multiply(F, TestSupport::RandomWords(Rng, 1 + Rng() % (L / 2 + 1)));
    ExpectSameAsReference(ASign, PW, BSign, QW);
    if (HasFatalFailure()) return;
  }
}

Words Add(const Words& A, const Words& B) {
  Words S(std::max(A.size(), B.size()) + 1, 0);
  std::uint32_t Carry = 0;
  for (std::size_t I = 0; I + 1 < S.size(); ++I) {
    Carry += (I < A.size() ? A[I] : 0u) + (I < B.size() ? B[I] : 0u);
    S[I] = static_cast<std::uint16_t>(Carry);
    Carry >>= 16;
  }
  S.back() = static_cast<std::uint16_t>(Carry);
  return TestSupport::Normalised(S);
}

// Neighbouring Fibonacci numbers, whose quotients are all 1 (the longest
// sequence for their size), alone and times a common factor: every pair up
// to 84 digits, then on to 5000, in both orders.
TEST_F(GcdTest, SameAsTheReferenceLoopOnFibonacciPairs) {
  std::mt19937_64 Rng(20261224);
  Words F0{1}, F1{1};
  for (int N = 2; N <= 23900; ++N) {
    F0 = Add(F0, F1);
    std::swap(F0, F1);
    if (N > 400 && N % 1201 != 0) continue;
    ExpectSameAsReference(1, F1, -1, F0);
    ExpectSameAsReference(1, F0, 1, F1);
    const Words G = TestSupport::RandomWords(Rng, 1 + Rng() % 12);
    ExpectSameAsReference(1, TestSupport::Multiply(G, F1), 1, TestSupport::Multiply(G, F0));
    if (HasFatalFailure()) return;
  }
}

// Every shape in which a caller's record can end in the result, and the
// ones next to them, with both signs.
TEST_F(GcdTest, SameAsTheReferenceLoopOnSharingCases) {
  const std::pair<Words, Words> Pairs[] = {{{}, {}},
                                           {{12}, {}},
                                           {{}, {12}},
                                           {{12}, {6}},
                                           {{6}, {12}},
                                           {{4}, {0, 16}},
                                           {{0, 16}, {4}},
                                           {{9}, {9}},
                                           {{0, 1}, {0, 1}},
                                           {{1}, {0, 0, 1}},
                                           {{0, 0, 1}, {1}},
                                           {{5, 0, 0, 7}, {5, 0, 0, 7}},
                                           {{3, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 2}}};
  for (const auto& [AW, BW] : Pairs) {
    for (std::int8_t ASign : {1, -1}) {
      for (std::int8_t BSign : {1, -1}) {
        ExpectSameAsReference(AW.empty() ? 0 : ASign, AW, BW.empty() ? 0 : BSign, BW);
        if (HasFatalFailure()) return;
      }
    }
  }
}

// The same with the operands' records held near the bound of their shares,
// where taking one more share gives a copy instead: the steps that are
// skipped must not be ones whose shares would have changed the result.
TEST_F(GcdTest, SameAsTheReferenceLoopNearTheBoundOfShares) {
  const std::pair<Words, Words> Pairs[] = {{{12}, {6}},
                                           {{6}, {12}},
                                           {{4}, {0, 16}},
                                           {{0, 16}, {4}},
                                           {{12}, {18}},
                                           {{5, 0, 0, 7}, {3, 1}},
                                           {{3, 1}, {5, 0, 0, 7}},
                                           {{0, 0, 1}, {1}}};
  for (const auto& [AW, BW] : Pairs) {
    for (std::size_t More : {65530u, 65531u, 65532u, 65533u, 65534u}) {
      for (std::int8_t BSign : {1, -1}) {
        ExpectSameAsReference(1, AW, BSign, BW, More, 0);
        ExpectSameAsReference(1, AW, BSign, BW, 0, More);
        if (HasFatalFailure()) return;
      }
    }
  }
}

// Operands of up to two limbs (8 words) are read into registers: every pair
// of lengths up to 9 words with both signs, unrelated and with the shorter
// dividing the longer, and a gcd whose low limb equals the shorter
// operand's (gcd(3 * 2^64 + 7, 2^64 + 1) = 1).
TEST_F(GcdTest, SameAsTheReferenceLoopUpToTwoLimbs) {
  std::mt19937_64 Rng(20261224);
  for (std::size_t AL = 1; AL <= 9; ++AL) {
    for (std::size_t BL = 1; BL <= 9; ++BL) {
      const std::int8_t ASign = Rng() % 2 ? 1 : -1, BSign = Rng() % 2 ? 1 : -1;
      const Words AW = TestSupport::RandomWords(Rng, AL), BW = TestSupport::RandomWords(Rng, BL);
      ExpectSameAsReference(ASign, AW, BSign, BW);
      if (BL < AL) {
        const Words Multiple =
            TestSupport::Multiply(BW, TestSupport::RandomWords(Rng, 1 + Rng() % (AL - BL + 1)));
        ExpectSameAsReference(ASign, Multiple, BSign, BW);
        ExpectSameAsReference(BSign, BW, ASign, Multiple);
      }
      if (HasFatalFailure()) return;
    }
  }
  ExpectSameAsReference(1, {7, 0, 0, 0, 3}, 1, {1, 0, 0, 0, 1});
  ExpectSameAsReference(1, {1, 0, 0, 0, 1}, 1, {7, 0, 0, 0, 3});
}

// A result of its own is written into D's own array when D holds its record
// alone and the array has room: no block taken or given back. Otherwise D
// gets a new record and whoever shares its old one keeps the old value.
TEST_F(GcdTest, ResultIntoTheTargetsOwnArray) {
  struct Case {
    Words A, B, Gcd;
  };
  const Case Cases[] = {
      {{12}, {18}, {6}},
      {{7, 0, 0, 0, 3}, {1, 0, 0, 0, 1}, {1}},
      // 3 (2^64 + 1) and 5 (2^64 + 1): a two-limb gcd.
      {{3, 0, 0, 0, 3}, {5, 0, 0, 0, 5}, {1, 0, 0, 0, 1}},
      // Long operands: 2^80 + 1 times 7 and times 11, each 14 words long.
      {TestSupport::Multiply({1, 0, 0, 0, 0, 1}, {7, 0, 0, 0, 0, 0, 0, 0, 0, 1}),
       TestSupport::Multiply({1, 0, 0, 0, 0, 1}, {11, 0, 0, 0, 0, 0, 0, 0, 0, 1}),
       TestSupport::Multiply({1, 0, 0, 0, 0, 1}, {1})},
  };
  for (const Case& C : Cases) {
    BigInt A, B, D, Other;
    SetWords(A, 1, C.A);
    SetWords(B, -1, C.B);
    SetWords(D, -1, Words(12, 0xFFFF));
    const BigArith::TBigStruct* Record = D.Number;
    const BigArith::PWordArray Array = D.Number->Data;
    const std::uint64_t Blocks = TestSupport::Ledger().Allocations;
    BigIntGCD(D, A, B);
    EXPECT_EQ(TestSupport::Ledger().Allocations, Blocks) << "a block taken";
    EXPECT_EQ(D.Number, Record);
    EXPECT_EQ(D.Number->Data, Array);
    EXPECT_EQ(D.Number->MemLen, 12);
    EXPECT_TRUE(TestSupport::WellFormed(D));
    EXPECT_EQ(D.Number->Sign, 1);
    EXPECT_EQ(WordsOf(D), C.Gcd);

    // Shared: a new record; the other holder keeps its value.
    Other = D;
    BigIntGCD(D, B, A);
    EXPECT_NE(D.Number, Other.Number);
    EXPECT_EQ(WordsOf(D), C.Gcd);
    EXPECT_EQ(Other.Number->Refs, 1);
    EXPECT_EQ(WordsOf(Other), C.Gcd);

    // No room: a new array of exactly the result's words.
    SetWords(D, 1, {1});
    BigIntGCD(D, A, B);
    EXPECT_TRUE(TestSupport::WellFormed(D));
    EXPECT_EQ(WordsOf(D), C.Gcd);
    EXPECT_EQ(D.Number->MemLen, D.Number->Len);

    // Into an operand of its own.
    BigIntGCD(A, A, B);
    EXPECT_EQ(WordsOf(A), C.Gcd);
    EXPECT_EQ(B.Number->Sign, -1) << "the other operand changed";
  }
}

}  // namespace
