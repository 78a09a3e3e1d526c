// The C++ operators: the built-in integers' results on every small pair,
// and exceptions, with no hook called and the target left, for a zero
// divisor, a result beyond the limit and a negative shift count.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bigarith/cxx.h"
#include "support/capture.h"
#include "support/ledger.h"

namespace {

using BigArith::BigInt;

// Checks BigInt's operators by decimal text: N parses a built-in value into a BigInt, S writes a
// result back, and the text must match what std::int64_t arithmetic or a written-out decimal
// gives. The tests move from small values to chains on one target, then to which record a result
// lands in, and last to the operations that throw. The later ones compare record pointers as well
// as text, since reusing a temporary's record, or leaving a target's record in place after a
// throw, doesn't show in the printed value.
BigInt N(std::int64_t V) {
  return BigArith::Parse(std::to_string(V)).Value();
}

std::string S(const BigInt& X) {
  return BigArith::ToString(X);
}

class OperatorsTest : public TestSupport::LedgerChecked {};

TEST_F(OperatorsTest, AsTheBuiltInIntegersOnSmallValues) {
  std::vector<std::int64_t> Values;
  for (std::int64_t V = -20; V <= 20; ++V)
    Values.push_back(V);
  // Magnitudes at the edges of 16-bit words: 65535 is the largest that fits in one, 65536 the
  // first to need two, 4294967296 the first to need three. Both signs go in.
  for (std::int64_t V : {65535LL, 65536LL, 4294967296LL, 1LL << 40, (1LL << 40) + 12345}) {
    Values.push_back(V);
    Values.push_back(-V);
  }
  TestSupport::HookCapture Capture;
  for (std::int64_t X : Values) {
    const BigInt A = N(X);
    ASSERT_EQ(S(-A), std::to_string(-X));
    for (std::int64_t Y : Values) {
      const BigInt B = N(Y);
      ASSERT_EQ(S(A + B), std::to_string(X + Y)) << X << " + " << Y;
      ASSERT_EQ(S(A - B), std::to_string(X - Y)) << X << " - " << Y;
      // Keeps the built-in product inside 64 bits: factors below 2^31 give less than 2^62, while
      // 2^40 * 2^40 would overflow the expected value itself.
      if (X > -(1LL << 31) && X < (1LL << 31) && Y > -(1LL << 31) && Y < (1LL << 31)) {
        ASSERT_EQ(S(A * B), std::to_string(X * Y)) << X << " * " << Y;
      }
      if (Y != 0) {
        // Quotients cut toward zero and the remainder takes the dividend's sign: -7 / 2 is -3 and
        // -7 % 2 is -1.
        ASSERT_EQ(S(A / B), std::to_string(X / Y)) << X << " / " << Y;
        ASSERT_EQ(S(A % B), std::to_string(X % Y)) << X << " % " << Y;
      }
    }
    // 16 shifts by exactly one word, 17 by a word and a bit, and 63 is the largest count the
    // built-in type allows. Unlike division, the right shift rounds down: -5 >> 1 is -3, though -5
    // / 2 is -2.
    for (int Bits : {0, 1, 3, 16, 17, 63}) {
      ASSERT_EQ(S(A >> Bits), std::to_string(X >> Bits)) << X << " >> " << Bits;  // floor
      // Leaves out the 63, which would overflow the expected value; with 17 the largest one stays
      // near 2^57. The expected side multiplies because shifting a negative built-in left is
      // undefined before C++20.
      if (Bits < 20) {
        ASSERT_EQ(S(A << Bits), std::to_string(X * (1LL << Bits))) << X << " << " << Bits;
      }
    }
  }
  EXPECT_TRUE(Capture.Calls().empty());
}

TEST_F(OperatorsTest, MixWithBuiltInIntegersOnEitherSide) {
  for (std::int64_t X : {-70000LL, -1LL, 0LL, 1LL, 65536LL, 1LL << 40}) {
    const BigInt A = X;
    EXPECT_EQ(S(A + 1), std::to_string(X + 1)) << X;
    EXPECT_EQ(S(1 + A), std::to_string(1 + X)) << X;
    EXPECT_EQ(S(A - 7u), std::to_string(X - 7)) << X;
    EXPECT_EQ(S(10 - A), std::to_string(10 - X)) << X;
    EXPECT_EQ(S(A * -3), std::to_string(X * -3)) << X;
    EXPECT_EQ(S(A / 7), std::to_string(X / 7)) << X;
    EXPECT_EQ(S(A % 7L), std::to_string(X % 7)) << X;
    EXPECT_EQ(1 < A, 1 < X) << X;
    EXPECT_EQ(A <= -1, X <= -1) << X;
    EXPECT_EQ(A == 65536, X == 65536) << X;
    // B starts as a copy of A, so both steps run on a target made from another number: -70000
    // becomes -69995, then -139990.
    BigInt B = A;
    B += 5;
    B *= 2;
    EXPECT_EQ(S(B), std::to_string((X + 5) * 2)) << X;
  }
  EXPECT_THROW((void)(BigInt(5) / 0), std::domain_error);
}

TEST_F(OperatorsTest, CompoundAssignmentsAndSteps) {
  BigInt A = N(7);
  const BigInt Three = N(3);
  A += Three;
  EXPECT_EQ(S(A), "10");
  A -= N(15);
  EXPECT_EQ(S(A), "-5");
  A *= Three;
  EXPECT_EQ(S(A), "-15");
  // -15 / 4 is -3.75, cut to -3; rounding down would give -4.
  A /= N(4);
  EXPECT_EQ(S(A), "-3");
  A %= N(2);
  EXPECT_EQ(S(A), "-1");
  // -1 becomes -2^70, which needs five words; shifting that right by 69 leaves -2. The second
  // count is a std::size_t, so both count types are used.
  A <<= 70;
  EXPECT_EQ(S(A), "-1180591620717411303424");
  A >>= std::size_t{69};
  EXPECT_EQ(S(A), "-2");
  EXPECT_EQ(S(++A), "-1");
  // The postfix form returns the old value: it yields -1 while A moves on to 0. A-- below likewise
  // yields -1 and leaves -2.
  EXPECT_EQ(S(A++), "-1");
  EXPECT_EQ(S(A), "0");
  EXPECT_EQ(S(--A), "-1");
  EXPECT_EQ(S(A--), "-1");
  EXPECT_EQ(S(A), "-2");
  BigInt B = N(5);
  // Target and operand are one object, so an operator that overwrote its target before it had
  // finished reading the operand would go wrong here. The values run 5, 25, 50, 0.
  const BigInt& Same = B;  // a number with itself
  B *= Same;
  B += Same;
  EXPECT_EQ(S(B), "50");
  B -= Same;
  EXPECT_TRUE(B.IsZero());
}

// A temporary operand's record takes the result when it holds it alone and
// has room, on either side: a + b + c makes one record and one array, as
// a + b does. A temporary that shares its record leaves the other holder's
// value as it was.
TEST_F(OperatorsTest, TemporariesHandTheirRecordOn) {
  // The sizes make sure there is room: A + B has 201 bits, thus 13 words, and even its double,
  // with 202 bits, still fits in 13.
  const BigInt A = N(1) << 200, B = (N(3) << 150) + 7, C = N(5) << 100;
  const BigInt AB = A + B;
  struct Case {
    const char* Name;
    // Binding to BigInt&& moves nothing by itself. Inside each form T is a named variable, so it
    // counts as a temporary only where std::move is written.
    BigInt (*Form)(BigInt&&, const BigInt&);
    std::string Want;
  };
  const Case Cases[] = {
      {"t + c", [](BigInt&& T, const BigInt& X) { return std::move(T) + X; }, S(AB + C)},
      {"c + t", [](BigInt&& T, const BigInt& X) { return X + std::move(T); }, S(AB + C)},
      {"t - c", [](BigInt&& T, const BigInt& X) { return std::move(T) - X; }, S(AB - C)},
      {"c - t", [](BigInt&& T, const BigInt& X) { return X - std::move(T); }, S(C - AB)},
      {"t + t", [](BigInt&& T, const BigInt&) { return std::move(T) + T; }, S(AB + AB)},
      {"t - t", [](BigInt&& T, const BigInt&) { return T - std::move(T); }, "0"},
      {"t + t'", [](BigInt&& T, const BigInt& X) { return std::move(T) + (X + BigInt(0)); },
       S(AB + C)},
      {"-t", [](BigInt&& T, const BigInt&) { return -std::move(T); }, S(-AB)},
  };
  for (const Case& K : Cases) {
    BigInt T = A + B;
    // Both addresses are noted before the call, since T may have given its record away afterwards.
    const BigArith::PBigStruct Rec = T.Number;
    const BigArith::PWordArray Data = Rec->Data;
    const BigInt R = K.Form(std::move(T), C);
    EXPECT_EQ(S(R), K.Want) << K.Name;
    // Only "t - t" gives zero; for that case the value alone is checked, not where it is held.
    if (!R.IsZero()) {
      EXPECT_EQ(R.Number, Rec) << K.Name;
      EXPECT_EQ(R.Number->Data, Data) << K.Name;
    }
    // Shared: the other holder keeps the value.
    BigInt U = A + B;
    // Keep is a second holder of U's record, so the form must put its result elsewhere even though
    // U is passed as a temporary.
    const BigInt Keep = U;
    EXPECT_EQ(S(K.Form(std::move(U), C)), K.Want) << K.Name << ", shared";
    EXPECT_EQ(S(Keep), S(AB)) << K.Name;
  }
  // Counts the allocations one form makes. The operands come in as const references, so only
  // temporaries made inside the form can hand on a record.
  const auto Allocations = [](BigInt (*Form)(const BigInt&, const BigInt&, const BigInt&),
                              const BigInt& X, const BigInt& Y, const BigInt& Z) {
    const std::uint64_t Before = TestSupport::Ledger().Allocations;
    const BigInt R = Form(X, Y, Z);
    return TestSupport::Ledger().Allocations - Before;
  };
  const auto Two = [](const BigInt& X, const BigInt& Y, const BigInt&) { return X + Y; };
  const auto Three = [](const BigInt& X, const BigInt& Y, const BigInt& Z) { return X + Y + Z; };
  const auto Neg = [](const BigInt& X, const BigInt& Y, const BigInt&) { return -(X + Y); };
  // Comparing with the plain sum avoids fixing how many blocks a number takes: the second + and
  // the negation must add none.
  EXPECT_EQ(Allocations(Three, A, B, C), Allocations(Two, A, B, C));
  EXPECT_EQ(Allocations(Neg, A, B, C), Allocations(Two, A, B, C));
  EXPECT_EQ(S(A + B + C), S(AB + C));
  EXPECT_EQ(S(-(A + B)), S(-AB));
}

TEST_F(OperatorsTest, ThrowCallingNoHookAndLeaveTheTarget) {
  TestSupport::HookCapture Capture;
  const BigInt Zero;
  BigInt A = N(12);
  // The record's address stands for "target left alone": a failing operator must not have swapped
  // in another record.
  const BigArith::PBigStruct Before = A.Number;
  EXPECT_THROW((void)(A / Zero), std::domain_error);
  EXPECT_THROW((void)(A % Zero), std::domain_error);
  EXPECT_THROW(A /= Zero, std::domain_error);
  EXPECT_THROW(A %= Zero, std::domain_error);
  EXPECT_THROW((void)(A << -1), std::domain_error);
  EXPECT_THROW(A >>= -1, std::domain_error);
  EXPECT_EQ(A.Number, Before);

  // 2^(16*32767) itself is beyond the limit, so Max is built from half of it: 2^524271 + (2^524271
  // - 1) sets every bit of all the words. Adding one then has to carry into a word that may not
  // exist.
  BigInt Max = BigArith::Parse("1").Value() << (16 * BigArith::MaxWords - 1);
  Max += Max - BigArith::One;  // 2^(16*32767) - 1
  ASSERT_EQ(Max.Number->Len, BigArith::MaxWords);
  const BigInt MinusMax = -Max;
  const BigArith::PBigStruct MaxRec = Max.Number;
  EXPECT_THROW((void)(Max + BigArith::One), std::overflow_error);
  EXPECT_THROW((void)(MinusMax - BigArith::One), std::overflow_error);
  EXPECT_THROW((void)(Max * Max), std::overflow_error);
  EXPECT_THROW((void)(Max << 1), std::overflow_error);
  // The count must be judged at full width: 2^40 cut to 32 bits would be 0, and the shift would
  // quietly return 1.
  EXPECT_THROW((void)(BigArith::One << (std::size_t{1} << 40)), std::overflow_error);
  EXPECT_THROW(++Max, std::overflow_error);
  EXPECT_THROW(Max += Max, std::overflow_error);
  EXPECT_THROW(Max *= N(2), std::overflow_error);
  EXPECT_THROW(Max <<= 1, std::overflow_error);
  EXPECT_EQ(Max.Number, MaxRec);
  // A temporary operand keeps its value.
  BigInt T = Max;
  // T can be passed as a temporary three times because each operator throws before taking its
  // record. T shares that record with Max, hence the check against MaxRec below.
  EXPECT_THROW((void)(std::move(T) + BigArith::One), std::overflow_error);
  EXPECT_THROW((void)(BigArith::One + std::move(T)), std::overflow_error);
  EXPECT_THROW((void)(MinusMax - std::move(T)), std::overflow_error);
  EXPECT_EQ(T.Number, MaxRec);
  EXPECT_EQ(S(Max - Max), "0");
  EXPECT_TRUE(Capture.Calls().empty());
}

}  // namespace
