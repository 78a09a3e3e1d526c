// Division against GMP's mpz_tdiv_qr, on operands built to reach the rare
// branches of the long division.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "bigarith/bigarith.h"
#include "bigarith/divkernels.h"
#include "bigarith/limbs/branches.h"
#include "support/gmp.h"
#include "support/kernels.h"
#include "support/ledger.h"
#include "support/numbers.h"

namespace {

using BigArith::BigInt;
using TestSupport::Mpz;
using TestSupport::RandomWords;
using TestSupport::Words;

class DivideGmpTest : public TestSupport::LedgerChecked {
 protected:
  std::mt19937_64 Rng{TestSupport::TestSeed()};
  std::uint64_t Count = 0;

  std::int8_t RandomSign() { return Rng() % 2 ? 1 : -1; }

  // Divides B by C with the library and with GMP; reports the operands on a mismatch.
  void Check(mpz_srcptr B, mpz_srcptr C) {
    ++Count;
    BigInt LB, LC, LQ, LR;
    TestSupport::FromMpz(LB, B);
    TestSupport::FromMpz(LC, C);
    BigArith::Divide(LQ, LB, LC, LR);
    Mpz Q, R, GotQ, GotR;
    mpz_tdiv_qr(Q, R, B, C);
    TestSupport::ToMpz(GotQ, LQ);
    TestSupport::ToMpz(GotR, LR);
    const bool Shapes = TestSupport::WellFormed(LQ) && TestSupport::WellFormed(LR);
    // Sign rules: quotient toward zero, remainder with the dividend's sign or zero.
    const bool Signs = (LR.IsZero() || LR.Number->Sign == mpz_sgn(B)) &&
                       (LQ.IsZero() || LQ.Number->Sign == mpz_sgn(B) * mpz_sgn(C));
    // The 16-bit kernel on the magnitudes, as a direct caller uses it.
    bool Kernel = true;
    if (mpz_size(C) > 0 && TestSupport::WordsOf(C).size() >= 2 && mpz_cmpabs(B, C) >= 0) {
      const TestSupport::KernelResult K =
          TestSupport::LongDivide(TestSupport::WordsOf(B), TestSupport::WordsOf(C));
      Mpz KQ, KR, AQ, AR;
      TestSupport::ToMpz(KQ, 1, K.Q);
      TestSupport::ToMpz(KR, 1, K.R);
      mpz_abs(AQ, Q);
      mpz_abs(AR, R);
      Kernel = mpz_cmp(KQ, AQ) == 0 && mpz_cmp(KR, AR) == 0;
    }
    if (mpz_cmp(Q, GotQ) != 0 || mpz_cmp(R, GotR) != 0 || !Shapes || !Signs || !Kernel) {
      Mpz BB, CC;
      mpz_set(BB, B);
      mpz_set(CC, C);
      ADD_FAILURE() << "seed " << TestSupport::TestSeed() << " (set BIGARITH_TEST_SEED to replay)\n"
                    << "dividend " << BB.Dec() << "\n  hex " << BB.Hex() << "\ndivisor " << CC.Dec()
                    << "\n  hex " << CC.Hex() << "\nexpected q " << Q.Dec() << " r " << R.Dec()
                    << "\ngot q " << GotQ.Dec() << " r " << GotR.Dec();
      FAIL();
    }
  }

  // Dividend q*d + r with r close to d (or random below d), both signs.
  void CheckBuilt(std::size_t QLen, std::size_t DLen) {
    Mpz Q, D, R, B;
    TestSupport::ToMpz(Q, 1, RandomWords(Rng, QLen));
    TestSupport::ToMpz(D, 1, RandomWords(Rng, DLen));
    switch (Rng() % 3) {
      case 0:
        mpz_sub_ui(R, D, 1 + Rng() % 3);
        break;  // just below the divisor
      case 1:
        mpz_urandomm_words(R, D);
        break;
      default:
        mpz_set_ui(R, 0);
        break;
    }
    if (mpz_sgn(R.get()) < 0) mpz_set_ui(R, 0);
    mpz_mul(B, Q, D);
    mpz_add(B, B, R);
    if (RandomSign() < 0) mpz_neg(B, B);
    if (RandomSign() < 0) mpz_neg(D, D);
    Check(B, D);
  }

  void mpz_urandomm_words(mpz_ptr R, mpz_srcptr D) {
    Mpz X;
    TestSupport::ToMpz(X, 1, RandomWords(Rng, mpz_size(D) * 4));
    mpz_mod(R, X, D);
  }
};

TEST_F(DivideGmpTest, EveryPairOfLengthsUpTo60Words) {
  using BigArith::Detail::DivBranches;
  const std::uint64_t AddBacksBefore = BigArith::DivAddBackCount();
  const BigArith::Detail::DivBranchCounts LiveBefore = DivBranches();
  for (std::size_t BLen = 1; BLen <= 60; ++BLen) {
    for (std::size_t CLen = 1; CLen <= 60; ++CLen) {
      const std::uint64_t AddBacksOfRow = BigArith::DivAddBackCount();
      const std::uint64_t LiveAddBacksOfRow = DivBranches().AddBack;
      for (int K = 0; K < 32; ++K) {
        Mpz B, C;
        TestSupport::ToMpz(B, RandomSign(), RandomWords(Rng, BLen));
        TestSupport::ToMpz(C, RandomSign(), RandomWords(Rng, CLen));
        Check(B, C);
        if (HasFatalFailure()) return;
      }
      if (BLen >= CLen) {
        for (int K = 0; K < 48; ++K) {
          CheckBuilt(BLen - CLen + 1, CLen);
          if (HasFatalFailure()) return;
        }
      }
      if (CLen == 2) {
        // The trial digit of a two-word divisor, once corrected, is exact.
        EXPECT_EQ(BigArith::DivAddBackCount(), AddBacksOfRow) << BLen << " by 2 words added back";
      }
      if (CLen >= 5 && CLen <= 8) {
        // The same for Divide's own kernel and a divisor of two limbs.
        EXPECT_EQ(DivBranches().AddBack, LiveAddBacksOfRow) << BLen << " by 2 limbs added back";
      }
    }
  }
  const std::uint64_t AddBacks = BigArith::DivAddBackCount() - AddBacksBefore;
  RecordProperty("divisions", static_cast<int>(Count));
  RecordProperty("addbacks", static_cast<int>(AddBacks));
  std::cout << Count << " divisions, add-back ran " << AddBacks << " times\n";
  EXPECT_GE(AddBacks, 1000u) << "the rare add-back step was hardly reached";
  // The kernel Divide runs, on limbs: each rare branch reached.
  const BigArith::Detail::DivBranchCounts Live = DivBranches();
  std::cout << "limb kernel: largest digit " << Live.LargestDigit - LiveBefore.LargestDigit
            << ", second correction " << Live.SecondCorrection - LiveBefore.SecondCorrection
            << ", add-back " << Live.AddBack - LiveBefore.AddBack << "\n";
  EXPECT_GE(Live.LargestDigit - LiveBefore.LargestDigit, 100u);
  EXPECT_GE(Live.SecondCorrection - LiveBefore.SecondCorrection, 100u);
  EXPECT_GE(Live.AddBack - LiveBefore.AddBack, 100u);
}

TEST_F(DivideGmpTest, LongOperandsUpTo32767Words) {
  const std::pair<std::size_t, std::size_t> Shapes[] = {
      {32767, 2}, {32767, 1}, {32767, 16384}, {32767, 32767}, {32767, 32700}, {20000, 300},
  };
  for (auto [BLen, CLen] : Shapes) {
    Mpz B, C;
    TestSupport::ToMpz(B, RandomSign(), RandomWords(Rng, BLen));
    TestSupport::ToMpz(C, RandomSign(), RandomWords(Rng, CLen));
    Check(B, C);
    if (HasFatalFailure()) return;
    if (BLen > CLen) CheckBuilt(BLen - CLen, CLen);
  }
}

}  // namespace
