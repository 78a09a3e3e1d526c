// Add, Sub, Mul, the shifts and Pow against GMP: every length from 1 to 600
// digits, long runs of zero and all-one bits, sizes near the limit, every
// way a target can be an operand, and results just beyond the limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "bigarith/bigarith.h"
#include "bigarith/cxx.h"
#include "bigarith/limbs/mul.h"
#include "support/collect.h"
#include "support/gmp.h"
#include "support/ledger.h"
#include "support/numbers.h"

namespace {

using BigArith::BigInt;
using TestSupport::Mpz;

// One operation, as the library and as GMP do it.
struct BinaryOp {
  const char* Name;
  void (*Library)(BigInt&, const BigInt&, const BigInt&);
  void (*Gmp)(mpz_ptr, mpz_srcptr, mpz_srcptr);
};

const BinaryOp BinaryOps[] = {
    {"Add", BigArith::Add, mpz_add},
    {"Sub", BigArith::Sub, mpz_sub},
    {"Mul", BigArith::Mul, mpz_mul},
};

class ArithGmpTest : public TestSupport::LedgerChecked {
 protected:
  gmp_randstate_t State;
  void SetUp() override {
    LedgerChecked::SetUp();
    gmp_randinit_default(State);
    gmp_randseed_ui(State, static_cast<unsigned long>(TestSupport::TestSeed()));
  }
  void TearDown() override {
    gmp_randclear(State);
    LedgerChecked::TearDown();
  }

  // A random signed number of about Bits bits: uniform, or with long runs of
  // zeros and ones (mpz_rrandomb), which stress carries and borrows.
  void Random(mpz_ptr Z, std::size_t Bits) {
    if (gmp_urandomm_ui(State, 2) == 0) {
      mpz_urandomb(Z, State, Bits);
    } else {
      mpz_rrandomb(Z, State, Bits);
    }
    if (gmp_urandomm_ui(State, 2) == 0) mpz_neg(Z, Z);
  }

  static std::string Operands(mpz_srcptr B, mpz_srcptr C) {
    return "\nB = " + TestSupport::Dec(B) + "\nC = " + TestSupport::Dec(C) + "\nseed " +
           std::to_string(TestSupport::TestSeed()) + " (set BIGARITH_TEST_SEED to replay)";
  }

  // X is well formed and holds Z.
  static ::testing::AssertionResult Holds(const BigInt& X, mpz_srcptr Z) {
    if (!TestSupport::WellFormed(X)) return TestSupport::WellFormed(X);
    Mpz Got;
    TestSupport::ToMpz(Got, X);
    if (mpz_cmp(Got, Z) != 0)
      return ::testing::AssertionFailure()
             << "got " << Got.Dec() << " expected " << TestSupport::Dec(Z);
    return ::testing::AssertionSuccess();
  }

  // X := Z in a record of X's own whose array has Spare words more than the
  // value, filled with all-one words, which no result may take for its own.
  static void Roomy(BigInt& X, mpz_srcptr Z, std::size_t Spare) {
    const TestSupport::Words W = TestSupport::WordsOf(Z);
    if (W.empty()) {
      X.AssignZero();
      return;
    }
    const std::size_t MemLen = std::min(W.size() + Spare, BigArith::MaxWords);
    BigArith::PWordArray P = BigArith::Detail::NewWords(MemLen);
    std::fill(P, P + MemLen, std::uint16_t{0xFFFF});
    std::copy(W.begin(), W.end(), P);
    X._NewNumber(static_cast<std::int8_t>(mpz_sgn(Z)), P, static_cast<std::uint16_t>(W.size()),
                 static_cast<std::uint16_t>(MemLen));
  }

  // Op into a target that holds its record alone, with 0 to 5 spare words:
  // a separate one, either operand, both, and the one object as all three.
  // The result goes into the target's own array whenever that has room for
  // the longest a result of these operands can be.
  void CheckInPlace(const BinaryOp& Op, mpz_srcptr B, mpz_srcptr C) {
    Mpz Expected, Twice;
    Op.Gmp(Expected, B, C);
    Op.Gmp(Twice, B, B);
    const bool Product = Op.Library == BigArith::Mul;
    const auto Room = [&](mpz_srcptr X, mpz_srcptr Y, mpz_srcptr R) {
      return Product ? TestSupport::WordsOf(R).size()
                     : std::max(TestSupport::WordsOf(X).size(), TestSupport::WordsOf(Y).size()) + 1;
    };
    BigInt LB, LC, T;
    TestSupport::FromMpz(LB, B);
    TestSupport::FromMpz(LC, C);
    Mpz Other;
    mpz_set_ui(Other, gmp_urandomm_ui(State, 1000) + 1);
    for (int Shape = 0; Shape < 4; ++Shape) {
      const std::size_t Spare = gmp_urandomm_ui(State, 6);
      Roomy(T, Shape == 0 ? Other : Shape == 2 ? C : B, Spare);
      const BigArith::PBigStruct Rec = T.Number;
      const BigArith::PWordArray Data = Rec->Data;  // null only for a zero
      const std::size_t MemLen = Rec->MemLen;
      mpz_srcptr Want = Shape == 3 ? Twice : Expected;
      if (Shape == 3 && mpz_sizeinbase(Twice, 2) > 16 * BigArith::MaxWords) continue;
      switch (Shape) {
        case 0:
          Op.Library(T, LB, LC);
          break;
        case 1:
          Op.Library(T, T, LC);
          break;
        case 2:
          Op.Library(T, LB, T);
          break;
        default:
          Op.Library(T, T, T);
          break;
      }
      ASSERT_TRUE(Holds(T, Want)) << Op.Name << " in place, shape " << Shape << ", spare " << Spare
                                  << Operands(B, C);
      // (Not where the result is an operand's value, which it shares, or zero.)
      const bool Operand = mpz_sgn(B) == 0 || (Shape != 3 && mpz_sgn(C) == 0);
      if (!Operand && !T.IsZero() && MemLen >= Room(B, Shape == 3 ? B : C, Want)) {
        ASSERT_EQ(T.Number, Rec) << Op.Name << " shape " << Shape << Operands(B, C);
        ASSERT_EQ(T.Number->Data, Data) << Op.Name << " shape " << Shape << Operands(B, C);
        ASSERT_EQ(T.Number->MemLen, MemLen);
      }
    }
    ASSERT_TRUE(Holds(LB, B) && Holds(LC, C)) << Op.Name << " changed an operand" << Operands(B, C);
  }

  // Op on B and C in every shape of targets and operands: a separate target
  // (holding a value before), the target as either operand, one object as
  // both operands, and one object as all three. Other holders of the
  // operands' records keep their values.
  void Check(const BinaryOp& Op, mpz_srcptr B, mpz_srcptr C) {
    Mpz Expected, Twice;
    Op.Gmp(Expected, B, C);
    Op.Gmp(Twice, B, B);
    BigInt LB, LC, A;
    TestSupport::FromMpz(LB, B);
    TestSupport::FromMpz(LC, C);
    const BigInt HoldB = LB, HoldC = LC;
    A.AssignWord(77);
    const BigArith::PWordArray Before = A.Number->Data;
    Op.Library(A, LB, LC);
    ASSERT_TRUE(Holds(A, Expected)) << Op.Name << Operands(B, C);
    // A new array: whole limbs (four words), within the largest array (0 - C
    // is Minus's exact copy).
    if (mpz_sgn(B) != 0 && mpz_sgn(C) != 0 && A.Number->Data != nullptr &&
        A.Number->Data != Before && A.Number->Data != LB.Number->Data &&
        A.Number->Data != LC.Number->Data) {
      const std::size_t MemLen = A.Number->MemLen;
      ASSERT_TRUE(MemLen <= BigArith::MaxWords && (MemLen % 4 == 0 || MemLen == BigArith::MaxWords))
          << Op.Name << " MemLen " << MemLen << Operands(B, C);
    }
    BigInt T = LB;
    Op.Library(T, T, LC);
    ASSERT_TRUE(Holds(T, Expected)) << Op.Name << " onto B" << Operands(B, C);
    T = LC;
    Op.Library(T, LB, T);
    ASSERT_TRUE(Holds(T, Expected)) << Op.Name << " onto C" << Operands(B, C);
    if (mpz_sizeinbase(Twice, 2) <= 16 * BigArith::MaxWords) {
      Op.Library(A, LB, LB);
      ASSERT_TRUE(Holds(A, Twice)) << Op.Name << " B with B" << Operands(B, C);
      T = LB;
      Op.Library(T, T, T);
      ASSERT_TRUE(Holds(T, Twice)) << Op.Name << " B with B onto B" << Operands(B, C);
    }
    ASSERT_TRUE(Holds(LB, B) && Holds(HoldB, B) && Holds(LC, C) && Holds(HoldC, C))
        << Op.Name << " changed an operand" << Operands(B, C);
  }

  void CheckShifts(mpz_srcptr B, std::size_t Bits) {
    Mpz Left, Right;
    mpz_mul_2exp(Left, B, Bits);
    mpz_fdiv_q_2exp(Right, B, Bits);  // toward minus infinity
    BigInt LB, A;
    TestSupport::FromMpz(LB, B);
    BigArith::ShiftLeft(A, LB, Bits);
    ASSERT_TRUE(Holds(A, Left)) << "<< " << Bits << Operands(B, B);
    BigArith::ShiftRight(A, LB, Bits);
    ASSERT_TRUE(Holds(A, Right)) << ">> " << Bits << Operands(B, B);
    BigInt T = LB;
    BigArith::ShiftLeft(T, T, Bits);
    ASSERT_TRUE(Holds(T, Left)) << "<< onto B " << Bits << Operands(B, B);
    T = LB;
    BigArith::ShiftRight(T, T, Bits);
    ASSERT_TRUE(Holds(T, Right)) << ">> onto B " << Bits << Operands(B, B);
    ASSERT_TRUE(Holds(LB, B));
  }
};

constexpr double BitsPerDigit = 3.3219280948873623;

TEST_F(ArithGmpTest, EveryLengthUpTo600Digits) {
  Mpz B, C;
  for (std::size_t Digits = 1; Digits <= 600; ++Digits) {
    const std::size_t Bits = static_cast<std::size_t>(Digits * BitsPerDigit) + 1;
    for (int K = 0; K < 6; ++K) {
      Random(B, Bits);
      // The other operand as long, or of any length up to 600 digits.
      Random(C, K % 2 == 0 ? Bits : 1 + gmp_urandomm_ui(State, 1994));
      if (K == 4) mpz_neg(C, B);  // x + -x, x - x: zero
      if (K == 5) mpz_add_ui(C, B, 1);
      for (const BinaryOp& Op : BinaryOps) {
        Check(Op, B, C);
        Check(Op, C, B);
        CheckInPlace(Op, B, C);
        CheckInPlace(Op, C, B);
        if (HasFatalFailure()) return;
      }
      CheckShifts(B, gmp_urandomm_ui(State, 3 * Bits));
      CheckShifts(B, gmp_urandomm_ui(State, 130));
      if (HasFatalFailure()) return;
    }
  }
}

// Products where Toom-3 steps start, at the top or a level down, in the
// shapes around where it gives way to Karatsuba (the shorter operand two
// thirds of the longer), of random and all-one limbs, and squares.
TEST_F(ArithGmpTest, ProductsAroundTheToomThresholds) {
  Mpz B, C;
  const BinaryOp& MulOp = BinaryOps[2];
  for (std::size_t T : {BigArith::Detail::ToomThreshold, BigArith::Detail::ToomSqrThreshold}) {
    for (std::size_t Limbs : {T - 1, T, T + 1, 2 * T + 1, 3 * T - 1, 3 * T, 3 * T + 1, 9 * T + 2}) {
      const std::size_t Thirds = 2 * ((Limbs + 2) / 3);
      for (std::size_t Shorter : {Limbs, Limbs - 1, Thirds + 1, Thirds, Limbs / 2}) {
        for (int Kind = 0; Kind < 3; ++Kind) {
          if (Kind == 0) {
            Random(B, 64 * Limbs);
            Random(C, 64 * Shorter);
          } else {
            mpz_set_ui(B, 1);
            mpz_mul_2exp(B, B, 64 * Limbs);
            mpz_sub_ui(B, B, 1);
            mpz_set_ui(C, 1);
            mpz_mul_2exp(C, C, 64 * Shorter);
            mpz_sub_ui(C, C, Kind == 1 ? 1 : 0);  // all ones, or 2^64n
          }
          Check(MulOp, B, C);
          Check(MulOp, B, B);
          CheckInPlace(MulOp, B, C);
          if (HasFatalFailure()) return;
        }
      }
    }
  }
}

// Sums and differences read their operands' words as limbs: never a word
// outside an operand's array, which here is a plain heap array of exactly its
// length (the sanitizer build sees a read past either end of it).
TEST_F(ArithGmpTest, SumsReadNoWordOutsideTheOperands) {
  Mpz B, C;
  for (std::size_t BWords = 1; BWords <= 13; ++BWords) {
    for (std::size_t CWords = 1; CWords <= 13; ++CWords) {
      // Exactly BWords and CWords words.
      for (auto [Z, Words] : {std::pair<mpz_ptr, std::size_t>{B, BWords}, {C, CWords}}) {
        const bool Negative = gmp_urandomm_ui(State, 2) == 0;
        Random(Z, 16 * Words);
        mpz_abs(Z, Z);
        mpz_setbit(Z, 16 * Words - 1);
        if (Negative) mpz_neg(Z, Z);
      }
      const TestSupport::Words WB = TestSupport::WordsOf(B), WC = TestSupport::WordsOf(C);
      const std::unique_ptr<std::uint16_t[]> DB(new std::uint16_t[BWords]),
          DC(new std::uint16_t[CWords]);
      std::copy(WB.begin(), WB.end(), DB.get());
      std::copy(WC.begin(), WC.end(), DC.get());
      BigArith::TBigStruct RB{static_cast<std::int8_t>(mpz_sgn(B.get())), DB.get(),
                              static_cast<std::uint16_t>(BWords),
                              static_cast<std::uint16_t>(BWords), 1};
      BigArith::TBigStruct RC{static_cast<std::int8_t>(mpz_sgn(C.get())), DC.get(),
                              static_cast<std::uint16_t>(CWords),
                              static_cast<std::uint16_t>(CWords), 1};
      BigInt VB(&RB, BigInt::AdoptShare{}), VC(&RC, BigInt::AdoptShare{});
      for (int K = 0; K < 2; ++K) {
        const BinaryOp& Op = BinaryOps[K];
        Mpz Expected;
        Op.Gmp(Expected, B, C);
        BigInt A;
        Op.Library(A, VB, VC);
        EXPECT_TRUE(Holds(A, Expected)) << Op.Name << Operands(B, C);
      }
      VB.Number = VC.Number = nullptr;  // views: the arrays are the test's
    }
  }
}

TEST_F(ArithGmpTest, LongOperandsNearTheLimit) {
  Mpz B, C;
  const std::pair<std::size_t, std::size_t> Shapes[] = {
      {16383, 16383}, {16384, 16383}, {32766, 1}, {32700, 60}, {20000, 12000}, {9000, 2000},
  };
  for (const auto& [BWords, CWords] : Shapes) {
    Random(B, 16 * BWords);
    Random(C, 16 * CWords);
    for (const BinaryOp& Op : BinaryOps) {
      Check(Op, B, C);
      CheckInPlace(Op, B, C);
      if (HasFatalFailure()) return;
    }
    CheckShifts(B, 16 * (32767 - BWords) - 1);
    CheckShifts(B, 16 * std::min(BWords, 32767 - BWords) - 3);
  }
}

TEST_F(ArithGmpTest, PowAgainstMpzPow) {
  Mpz B, Expected;
  for (std::size_t Bits = 1; Bits <= 200; Bits += 7) {
    for (std::uint32_t E : {0u, 1u, 2u, 3u, 7u, 16u, 31u, 100u}) {
      Random(B, Bits);
      mpz_pow_ui(Expected, B, E);
      BigInt LB, A;
      TestSupport::FromMpz(LB, B);
      BigArith::Pow(A, LB, E);
      ASSERT_TRUE(Holds(A, Expected)) << "^" << E << Operands(B, B);
      BigArith::Pow(LB, LB, E);
      ASSERT_TRUE(Holds(LB, Expected)) << "^" << E << " onto B" << Operands(B, B);
    }
  }
  // Up to the limit: 3^330000 has 32677 words.
  mpz_set_ui(B, 3);
  mpz_pow_ui(Expected, B, 330000);
  BigInt Three, A;
  Three.AssignWord(3);
  BigArith::Pow(A, Three, 330000);
  EXPECT_TRUE(Holds(A, Expected));
}

// Results just beyond 32767 words call FatalError and leave the target; just
// within, they are exact.
class ArithLimitTest : public TestSupport::LedgerChecked {};

TEST_F(ArithLimitTest, ResultsBeyondTheLimitCallFatalErrorAndLeaveTheTarget) {
  TestSupport::CollectText();
  constexpr std::size_t MaxBits = 16 * BigArith::MaxWords;
  BigInt Max, Top, Two, MinusMax;
  BigArith::ShiftLeft(Max, BigArith::One, MaxBits);  // not made: too large
  ASSERT_EQ(TestSupport::Warned, "fatal:Result too large\r\n");
  ASSERT_TRUE(Max.IsZero());
  BigArith::ShiftLeft(Top, BigArith::One, MaxBits - 1);  // 2^(16*32767 - 1)
  BigArith::Sub(Max, Top, BigArith::One);
  BigArith::Add(Max, Max, Top);  // 2^(16*32767) - 1, the largest
  ASSERT_EQ(Max.Number->Len, BigArith::MaxWords);
  BigArith::Minus(MinusMax, Max);
  Two.AssignWord(2);
  const std::function<void(BigInt&)> TooLarge[] = {
      [&](BigInt& T) { BigArith::Add(T, Max, BigArith::One); },
      [&](BigInt& T) { BigArith::Sub(T, MinusMax, BigArith::One); },
      [&](BigInt& T) { BigArith::Sub(T, Max, MinusMax); },
      [&](BigInt& T) { BigArith::Mul(T, Top, Two); },
      [&](BigInt& T) { BigArith::Mul(T, Max, Max); },
      [&](BigInt& T) { BigArith::ShiftLeft(T, Max, 1); },
      [&](BigInt& T) { BigArith::ShiftLeft(T, Two, MaxBits - 1); },
      [&](BigInt& T) { BigArith::Pow(T, Two, MaxBits); },
      [&](BigInt& T) { BigArith::Pow(T, Max, 4000000000u); },
  };
  for (std::size_t I = 0; I < std::size(TooLarge); ++I) {
    TestSupport::Warned.clear();
    BigInt T;
    T.AssignWord(5);
    const BigArith::PBigStruct Before = T.Number;
    TooLarge[I](T);
    EXPECT_EQ(TestSupport::Warned, "fatal:Result too large\r\n") << "case " << I;
    EXPECT_EQ(T.Number, Before) << "case " << I;
    EXPECT_EQ(TestSupport::WordsOf(T), TestSupport::Words{5}) << "case " << I;
  }
  // Just within the limit: no message.
  TestSupport::Warned.clear();
  BigInt T;
  BigArith::Pow(T, Two, MaxBits - 1);
  EXPECT_EQ(BigArith::Compare(T, Top), 0);
  BigArith::Mul(T, Top, BigArith::One);
  BigArith::Add(T, Max, BigArith::MinusOne);
  BigArith::ShiftLeft(T, BigArith::One, MaxBits - 1);
  EXPECT_EQ(TestSupport::Warned, "");
  BigArith::FatalError = BigArith::_DoFatalError;
  BigArith::Warning = BigArith::_DoWarning;
  BigArith::WriteString = BigArith::_DoWriteString;
}

}  // namespace
