// Lcm, GcdExt and Invert against GMP's mpz_lcm, mpz_gcdext and mpz_invert:
// every pair from -30 to 30, random operands with and without a large
// common factor, and operands that are targets.
#include <gtest/gtest.h>

#include "biggcd/biggcd.h"
#include "support/collect.h"
#include "support/gmp.h"
#include "support/ledger.h"
#include "support/numbers.h"

namespace {

using BigArith::BigInt;
using TestSupport::Mpz;

class GcdExtGmpTest : public TestSupport::LedgerChecked {
 protected:
  // Exact comparison, sign included. The value alone is not enough: a BigInt that WellFormed
  // rejects fails too.
  static bool Same(const BigInt& X, mpz_srcptr Z) {
    Mpz Got;
    TestSupport::ToMpz(Got, X);
    return TestSupport::WellFormed(X) && mpz_cmp(Got, Z) == 0;
  }

  // S and T must equal GMP's own, not merely satisfy A S + B T = G: for A = B = 5 both (1, 0) and
  // (0, 1) do. A failed ASSERT leaves only this method, so callers test HasFatalFailure.
  void Check(mpz_srcptr A, mpz_srcptr B) {
    const std::string What = "A = " + TestSupport::Dec(A) + ", B = " + TestSupport::Dec(B);
    Mpz G, S, T, L, Inv;
    mpz_gcdext(G, S, T, A, B);
    mpz_lcm(L, A, B);
    BigInt LA, LB, LG, LS, LT, LL;
    TestSupport::FromMpz(LA, A);
    TestSupport::FromMpz(LB, B);
    BigGCD::GcdExt(LG, LS, LT, LA, LB);
    ASSERT_TRUE(Same(LG, G) && Same(LS, S) && Same(LT, T))
        << What << ": expected g " << G.Dec() << " s " << S.Dec() << " t " << T.Dec();
    BigGCD::Lcm(LL, LA, LB);
    ASSERT_TRUE(Same(LL, L)) << What << ": lcm " << L.Dec();
    // Targets that are the operands.
    BigInt X = LA, Y = LB, Z;
    BigGCD::GcdExt(X, Y, Z, X, Y);
    ASSERT_TRUE(Same(X, G) && Same(Y, S) && Same(Z, T)) << What << " onto the operands";
    // X holds the gcd by now and must be A again.
    X = LA;
    BigGCD::Lcm(X, X, LB);
    ASSERT_TRUE(Same(X, L)) << What << ": lcm onto A";
    ASSERT_TRUE(Same(LA, A) && Same(LB, B)) << What << ": an operand changed";
    // Invert: mpz_invert's result for a non-zero modulus.
    if (mpz_sgn(B) != 0) {
      const bool Exists = mpz_invert(Inv, A, B) != 0;
      BigInt R;
      R.AssignWord(99);
      // The record's address, not its digits, shows below whether a failed Invert gave R another
      // record.
      const BigArith::PBigStruct Before = R.Number;
      ASSERT_EQ(BigGCD::Invert(R, LA, LB), Exists) << What;
      if (Exists) {
        ASSERT_TRUE(Same(R, Inv)) << What << ": inverse " << Inv.Dec();
        BigInt Onto = LB;
        ASSERT_TRUE(BigGCD::Invert(Onto, LA, Onto));
        ASSERT_TRUE(Same(Onto, Inv)) << What << ": inverse onto M";
      } else {
        ASSERT_EQ(R.Number, Before) << What << ": no inverse, but R changed";
      }
    }
  }
};

TEST_F(GcdExtGmpTest, EveryPairFromMinus30To30) {
  Mpz A, B;
  for (long I = -30; I <= 30; ++I) {
    for (long J = -30; J <= 30; ++J) {
      mpz_set_si(A, I);
      mpz_set_si(B, J);
      Check(A, B);
      if (HasFatalFailure()) return;
    }
  }
  // Check skips Invert when B is 0, so the zero modulus is tried here against a fixed answer.
  BigInt R, Zero;
  EXPECT_FALSE(BigGCD::Invert(R, BigArith::One, Zero)) << "no inverse modulo 0";
}

TEST_F(GcdExtGmpTest, RandomOperandsWithAndWithoutACommonFactor) {
  gmp_randstate_t State;
  gmp_randinit_default(State);
  gmp_randseed_ui(State, static_cast<unsigned long>(TestSupport::TestSeed()));
  Mpz A, B, F;
  for (int K = 0; K < 600; ++K) {
    mpz_rrandomb(A, State, 1 + gmp_urandomm_ui(State, 2000));  // up to 600 digits
    mpz_urandomb(B, State, 1 + gmp_urandomm_ui(State, 2000));
    if (K % 3 == 0) {
      mpz_urandomb(F, State, 1 + gmp_urandomm_ui(State, 300));
      mpz_mul(A, A, F);
      mpz_mul(B, B, F);
    }
    // Replaces B, planted factor included, so the gcd becomes |A|; a multiplier of 1 makes the
    // operands equal.
    if (K % 5 == 1) mpz_mul_ui(B, A, 1 + gmp_urandomm_ui(State, 5));  // a multiple
    // K mod 4 picks the signs: 0 negates B, 1 both, 2 neither, 3 A. As 4 shares no factor with 3
    // or 5, each sign pattern meets each kind of operand.
    if (K % 2) mpz_neg(A, A);
    if (K % 4 < 2) mpz_neg(B, B);
    Check(A, B);
    Check(B, A);
    // A break, not a return, so that State is still cleared.
    if (HasFatalFailure()) break;
  }
  gmp_randclear(State);
}

// An lcm beyond 32767 words calls FatalError and leaves L as it was.
TEST_F(GcdExtGmpTest, LcmBeyondTheLimitLeavesTheTarget) {
  // The default FatalError ends the process; with the collecting hooks Lcm returns and L can be
  // examined.
  TestSupport::CollectText();
  BigInt A, B, L;
  // About 20001 and 20803 words, each within the limit; being coprime, their lcm is the product,
  // some 40800 words.
  BigArith::ShiftLeft(A, BigArith::One, 16 * 20000);  // 2^320000 and 3^210000: coprime
  B.AssignWord(3);
  BigArith::Pow(B, B, 210000);
  L.AssignWord(6);
  const BigArith::PBigStruct Before = L.Number;
  BigGCD::Lcm(L, A, B);
  EXPECT_EQ(TestSupport::Warned, "fatal:Result too large\r\n");
  EXPECT_EQ(L.Number, Before);
  // The hooks are globals, so later tests would otherwise inherit the collecting ones. The EXPECTs
  // above let a failing run reach this too.
  BigArith::FatalError = BigArith::_DoFatalError;
  BigArith::Warning = BigArith::_DoWarning;
  BigArith::WriteString = BigArith::_DoWriteString;
}

}  // namespace
