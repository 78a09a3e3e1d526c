// Records, shares and the sign operations.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "bigarith/bigarith.h"
#include "support/ledger.h"
#include "support/numbers.h"

namespace {

using BigArith::AbsValue;
using BigArith::BigInt;
using BigArith::Minus;
using TestSupport::SetWords;
using TestSupport::WellFormed;
using TestSupport::WordsOf;
using Words = TestSupport::Words;

class BigIntTest : public TestSupport::LedgerChecked {};

TEST_F(BigIntTest, InitGivesCanonicalZeroInItsOwnRecord) {
  BigInt X;
  BigInt Y;
  EXPECT_TRUE(WellFormed(X));
  EXPECT_TRUE(X.IsZero());
  EXPECT_FALSE(X.IsNeg());
  EXPECT_EQ(X.Number->Refs, 1);
  EXPECT_NE(X.Number, Y.Number);
}

TEST_F(BigIntTest, AssignWordZeroIsCanonicalAndOtherWordsAreOneWordArrays) {
  BigInt X;
  X.AssignWord(7);
  X.AssignWord(0);
  EXPECT_TRUE(WellFormed(X));
  EXPECT_EQ(X.Number->Data, nullptr);
  X.AssignWord(65535);
  EXPECT_EQ(X.Number->Sign, 1);
  EXPECT_EQ(X.Number->Len, 1);
  EXPECT_EQ(X.Number->MemLen, 1);
  EXPECT_EQ(WordsOf(X), Words{65535});
}

TEST_F(BigIntTest, AssignSharesAndCountsInEveryOrder) {
  BigInt X;
  BigInt Y;
  X.AssignWord(42);
  const BigArith::PBigStruct Rec = X.Number;
  Y.Assign(X);
  EXPECT_EQ(Y.Number, Rec);
  EXPECT_EQ(Rec->Refs, 2);
  // Assign to itself and to an object that already shares: no change.
  Y.Assign(Y);
  Y.Assign(X);
  X.Assign(Y);
  EXPECT_EQ(Rec->Refs, 2);
  // Let go of the first holder: the value stays with the second.
  X.Done();
  EXPECT_EQ(X.Number, nullptr);
  EXPECT_EQ(Rec->Refs, 1);
  EXPECT_EQ(WordsOf(Y), Words{42});
  Y.Done();  // releases record and array; the fixture checks the ledger
}

TEST_F(BigIntTest, CopiesAreCountedShares) {
  BigInt X;
  X.AssignWord(5);
  {
    BigInt Copy(X);
    EXPECT_EQ(Copy.Number, X.Number);
    EXPECT_EQ(X.Number->Refs, 2);
    BigInt Other;
    Other = X;
    EXPECT_EQ(X.Number->Refs, 3);
    BigInt& Self = Other;
    Other = Self;  // self-assignment changes nothing
    EXPECT_EQ(X.Number->Refs, 3);
  }
  EXPECT_EQ(X.Number->Refs, 1);
  std::vector<BigInt> Many(10, X);
  EXPECT_EQ(X.Number->Refs, 11);
  Many.clear();
  EXPECT_EQ(X.Number->Refs, 1);
}

TEST_F(BigIntTest, DoneThenDestructorAndInitAfterDone) {
  BigInt X;
  X.AssignWord(9);
  X.Done();
  X.Done();  // holds nothing: nothing happens
  X.Init();
  EXPECT_TRUE(X.IsZero());
  // Init on an object that still holds a share lets go of it first.
  BigInt Y;
  Y.AssignWord(3);
  BigInt Z(Y);
  Z.Init();
  EXPECT_EQ(Y.Number->Refs, 1);
  EXPECT_TRUE(Z.IsZero());
}

TEST_F(BigIntTest, RecordAtMaximumShareCountIsCopiedNotShared) {
  BigInt X;
  SetWords(X, -1, {1, 2, 3});
  std::vector<BigInt> Holders(65534, X);  // 65535 shares in all
  ASSERT_EQ(X.Number->Refs, 65535);
  BigInt Y;
  Y.Assign(X);
  EXPECT_NE(Y.Number, X.Number);
  EXPECT_EQ(X.Number->Refs, 65535);
  EXPECT_EQ(Y.Number->Refs, 1);
  EXPECT_EQ(Y.Number->Sign, -1);
  EXPECT_EQ(WordsOf(Y), (Words{1, 2, 3}));
  BigInt Z(X);
  EXPECT_NE(Z.Number, X.Number);
  EXPECT_EQ(WordsOf(Z), (Words{1, 2, 3}));
  Holders.clear();
  EXPECT_EQ(X.Number->Refs, 1);
}

TEST_F(BigIntTest, ZeroAtMaximumShareCountStaysCanonical) {
  BigInt X;
  std::vector<BigInt> Holders(65534, X);
  BigInt Y;
  Y.Assign(X);
  EXPECT_TRUE(WellFormed(Y));
  EXPECT_TRUE(Y.IsZero());
  EXPECT_EQ(X.Number->Refs, 65535);
}

TEST_F(BigIntTest, MinusSoleHolderFlipsInPlace) {
  BigInt X;
  SetWords(X, 1, {1, 2});
  const BigArith::PBigStruct Rec = X.Number;
  Minus(X, X);
  EXPECT_EQ(X.Number, Rec);
  EXPECT_TRUE(X.IsNeg());
  Minus(X, X);
  EXPECT_EQ(X.Number, Rec);
  EXPECT_FALSE(X.IsNeg());
}

TEST_F(BigIntTest, MinusOfSharedRecordMakesPrivateCopy) {
  BigInt X;
  SetWords(X, 1, {1, 2});
  BigInt Other(X);
  const BigArith::PBigStruct Rec = X.Number;
  Minus(X, X);
  EXPECT_NE(X.Number, Rec);
  EXPECT_TRUE(X.IsNeg());
  EXPECT_EQ(WordsOf(X), (Words{1, 2}));
  EXPECT_EQ(X.Number->Len, 2);
  EXPECT_EQ(X.Number->MemLen, 2);
  EXPECT_EQ(Other.Number, Rec);
  EXPECT_EQ(Rec->Refs, 1);
  EXPECT_EQ(Rec->Sign, 1);
}

TEST_F(BigIntTest, MinusIntoAnotherObject) {
  struct Case {
    std::int8_t Sign;
    Words W;
  };
  for (const Case& C : {Case{1, {7}}, Case{-1, {0, 1}}, Case{0, {}}}) {
    BigInt B;
    SetWords(B, C.Sign, C.W);
    BigInt A;
    A.AssignWord(99);
    Minus(A, B);
    EXPECT_TRUE(WellFormed(A));
    EXPECT_EQ(A.Number->Sign, -C.Sign);
    EXPECT_NE(A.Number, B.Number);
    EXPECT_EQ(B.Number->Sign, C.Sign) << "operand changed";
    if (C.Sign != 0) {
      EXPECT_EQ(WordsOf(A), C.W);
    }
  }
}

TEST_F(BigIntTest, AbsValueSharesNonNegativeAndCopiesNegative) {
  BigInt Pos;
  SetWords(Pos, 1, {4, 5});
  BigInt A;
  AbsValue(A, Pos);
  EXPECT_EQ(A.Number, Pos.Number);
  EXPECT_EQ(Pos.Number->Refs, 2);

  BigInt Zero;
  AbsValue(A, Zero);
  EXPECT_EQ(A.Number, Zero.Number);

  BigInt Neg;
  SetWords(Neg, -1, {4, 5});
  AbsValue(A, Neg);
  EXPECT_NE(A.Number, Neg.Number);
  EXPECT_FALSE(A.IsNeg());
  EXPECT_EQ(WordsOf(A), (Words{4, 5}));
  EXPECT_TRUE(Neg.IsNeg());

  const BigArith::PBigStruct Rec = Neg.Number;
  AbsValue(Neg, Neg);  // sole holder: in place
  EXPECT_EQ(Neg.Number, Rec);
  EXPECT_FALSE(Neg.IsNeg());
}

// A moved-from object holds zero for every use, and takes a value again.
TEST_F(BigIntTest, MovedFromObjectsHoldZero) {
  BigInt Kept;
  SetWords(Kept, -1, {7, 8});
  BigInt From;
  From.Assign(Kept);
  BigInt To(std::move(From));
  EXPECT_EQ(Kept.Number->Refs, 2);  // the share went over, uncounted
  // NOLINTBEGIN(bugprone-use-after-move)
  EXPECT_TRUE(WellFormed(From));
  EXPECT_TRUE(From.IsZero());
  EXPECT_FALSE(From.IsNeg());

  // Copies of it are zeros of their own; it is never counted.
  const std::uint16_t VacatedRefs = From.Number->Refs;
  BigInt Copy(From);
  BigInt Shared;
  Shared.Assign(From);
  EXPECT_TRUE(WellFormed(Copy));
  EXPECT_TRUE(Copy.IsZero());
  EXPECT_TRUE(Shared.IsZero());
  EXPECT_NE(Copy.Number, From.Number);
  EXPECT_NE(Shared.Number, From.Number);
  EXPECT_EQ(Copy.Number->Refs, 1);
  EXPECT_EQ(From.Number->Refs, VacatedRefs);

  // As an operand and as a target of the sign operations.
  BigInt A;
  Minus(A, From);
  EXPECT_TRUE(A.IsZero());
  AbsValue(A, From);
  EXPECT_TRUE(A.IsZero());
  BigInt Q, R;
  BigArith::Divide(Q, From, Kept, R);
  EXPECT_TRUE(Q.IsZero());
  EXPECT_TRUE(R.IsZero());
  Minus(From, From);
  EXPECT_TRUE(From.IsZero());
  EXPECT_NE(From.Number, To.Number);

  // Moved from again, released, assigned: the vacated record stays as it was.
  for (int Round = 0; Round < 3; ++Round) {
    BigInt Other(std::move(To));
    BigInt Again(std::move(To));
    To = std::move(Other);
    Again.Done();
    Other.Done();
  }
  BigInt Empty(std::move(Copy));
  Copy = std::move(Empty);
  Empty.Done();
  Empty.Init();
  EXPECT_EQ(Empty.Number->Refs, 1);
  To.Assign(Kept);
  EXPECT_EQ(WordsOf(To), (Words{7, 8}));
  EXPECT_EQ(Kept.Number->Refs, 2);
  BigInt Vacated(std::move(Kept));
  Kept.Assign(Vacated);
  EXPECT_EQ(Vacated.Number->Refs, 3);
  EXPECT_EQ(Copy.Number->Refs, 1);
  BigInt Last(std::move(Copy));
  EXPECT_EQ(Copy.Number->Refs, VacatedRefs);
  // NOLINTEND(bugprone-use-after-move)
}

// FromLimbsInPlace writes into the target's own array where it has room,
// words only up to the value's length (the top limb may be cut short); a
// zero, a shared record and an array too short go the way of FromLimbs.
TEST_F(BigIntTest, FromLimbsInPlaceUsesTheTargetsOwnArrayWhereItCan) {
  const std::uint64_t Seven[] = {0x0004000300020001u, 0x0000000600050000u, 0, 0};
  const std::uint64_t Nothing[] = {0, 0};
  BigInt X;
  SetWords(X, 1, Words(7, 9));
  const BigArith::TBigStruct* Record = X.Number;
  const BigArith::PWordArray Array = X.Number->Data;
  BigArith::FromLimbsInPlace(X, -1, Seven, 4);
  EXPECT_EQ(X.Number, Record);
  EXPECT_EQ(X.Number->Data, Array);
  EXPECT_EQ(X.Number->MemLen, 7);
  EXPECT_TRUE(WellFormed(X));
  EXPECT_TRUE(X.IsNeg());
  EXPECT_EQ(WordsOf(X), (Words{1, 2, 3, 4, 0, 5, 6}));

  BigArith::FromLimbsInPlace(X, 1, Seven, 1);
  EXPECT_EQ(X.Number->Data, Array);
  EXPECT_EQ(WordsOf(X), (Words{1, 2, 3, 4}));
  EXPECT_FALSE(X.IsNeg());

  BigArith::FromLimbsInPlace(X, 1, Nothing, 2);
  EXPECT_TRUE(X.IsZero());
  EXPECT_TRUE(WellFormed(X)) << "zero in place";

  // Zero has no array; a one-word array has no room for seven.
  BigArith::FromLimbsInPlace(X, 1, Seven, 2);
  EXPECT_TRUE(WellFormed(X));
  EXPECT_EQ(X.Number->MemLen, 7);
  SetWords(X, 1, {5});
  BigArith::FromLimbsInPlace(X, 1, Seven, 2);
  EXPECT_EQ(WordsOf(X), (Words{1, 2, 3, 4, 0, 5, 6}));

  // Shared: the other holder keeps its value.
  const BigInt Other = X;
  BigArith::FromLimbsInPlace(X, 1, Seven, 1);
  EXPECT_NE(X.Number, Other.Number);
  EXPECT_EQ(WordsOf(X), (Words{1, 2, 3, 4}));
  EXPECT_EQ(WordsOf(Other), (Words{1, 2, 3, 4, 0, 5, 6}));
  EXPECT_EQ(Other.Number->Refs, 1);
}

}  // namespace
