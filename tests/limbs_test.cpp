// The limb layer against the plain 16-bit word kernels, on the same random
// inputs: multiplication (every Karatsuba threshold against schoolbook),
// long division (with its rare branches counted in the kernel itself), the
// text kernels, and the carries of addition, subtraction and shifts.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "bigarith/bdnkernels.h"
#include "bigarith/divkernels.h"
#include "bigarith/limbkernels.h"
#include "bigarith/limbs.h"
#include "bigarith/limbs/branches.h"
#include "bigarith/limbs/mul.h"
#include "support/gmp.h"
#include "support/kernels.h"
#include "support/numbers.h"

namespace {

namespace L = BigArith::Limbs;
using L::Limb;
using LimbVec = std::vector<Limb>;
using TestSupport::Words;
constexpr Limb Ones = ~Limb{0};

// n random limbs in runs of zero, all-one and random limbs, the top one
// non-zero: the carry and borrow patterns uniform limbs almost never give.
LimbVec RandomLimbs(std::mt19937_64& Rng, std::size_t n) {
  LimbVec X(n);
  for (std::size_t I = 0; I < n;) {
    const std::size_t Run = 1 + Rng() % 12;
    const unsigned Kind = Rng() % 3;
    for (std::size_t K = 0; K < Run && I < n; ++K, ++I)
      X[I] = Kind == 0 ? 0 : Kind == 1 ? Ones : Rng();
  }
  if (n > 0 && X[n - 1] == 0) X[n - 1] = 1 + Rng() % Ones;
  return X;
}

Words ToWords(const LimbVec& X) {
  Words W(4 * X.size());
  BigArith::Detail::LimbsToWords(X.data(), W.data(), W.size());
  return TestSupport::Normalised(W);
}

LimbVec ToLimbs(const Words& W) {
  LimbVec X(BigArith::Detail::LimbsFor(W.size()));
  BigArith::Detail::WordsToLimbs(W.data(), W.size(), X.data());
  return X;
}

LimbVec Product(const LimbVec& A, const LimbVec& B, std::size_t Threshold,
                std::size_t Toom = BigArith::Detail::ToomThreshold) {
  const bool Swap = A.size() < B.size();
  const LimbVec& X = Swap ? B : A;
  const LimbVec& Y = Swap ? A : B;
  LimbVec R(X.size() + Y.size(), 0x5A5A);
  LimbVec S(BigArith::Detail::MulScratchWith(X.size(), Y.size(), Threshold, Toom) + 1, 0x5A5A);
  BigArith::Detail::MulWith(R.data(), X.data(), X.size(), Y.data(), Y.size(), S.data(), Threshold,
                            Toom);
  EXPECT_EQ(S.back(), Limb{0x5A5A}) << "wrote past its scratch";
  return R;
}

LimbVec Square(const LimbVec& A, std::size_t Threshold,
               std::size_t Toom = BigArith::Detail::ToomSqrThreshold) {
  LimbVec R(2 * A.size(), 0x5A5A);
  LimbVec S(BigArith::Detail::SqrScratchWith(A.size(), Threshold, Toom) + 1, 0x5A5A);
  BigArith::Detail::SqrWith(R.data(), A.data(), A.size(), S.data(), Threshold, Toom);
  EXPECT_EQ(S.back(), Limb{0x5A5A}) << "wrote past its scratch";
  return R;
}

TEST(LimbMul, KaratsubaAtEveryThresholdEqualsSchoolbookAndTheWordReference) {
  std::mt19937_64 Rng(TestSupport::TestSeed());
  for (std::size_t An = 1; An <= 70; ++An) {
    for (std::size_t Bn = 1; Bn <= An; Bn += 1 + Rng() % 3) {
      const LimbVec A = RandomLimbs(Rng, An), B = RandomLimbs(Rng, Bn);
      const LimbVec Expected = Product(A, B, ~std::size_t{0});  // schoolbook only
      ASSERT_EQ(ToWords(Expected), TestSupport::Multiply(ToWords(A), ToWords(B)))
          << An << " by " << Bn;
      for (std::size_t Threshold : {2, 3, 4, 5, 7, 16}) {
        ASSERT_EQ(Product(A, B, Threshold), Expected)
            << An << " by " << Bn << ", threshold " << Threshold;
      }
      // The public entry, and squaring.
      LimbVec R(An + Bn), S(L::MulScratch(An, Bn));
      L::Mul(R.data(), A.data(), An, B.data(), Bn, S.data());
      ASSERT_EQ(R, Expected);
    }
    const LimbVec A = RandomLimbs(Rng, An);
    const LimbVec Expected = Product(A, A, ~std::size_t{0});
    for (std::size_t Threshold : {2, 3, 4, 5, 7, 16, 1000}) {
      LimbVec R(2 * An, 0x5A5A), S(BigArith::Detail::SqrScratchWith(An, Threshold) + 1, 0x5A5A);
      BigArith::Detail::SqrWith(R.data(), A.data(), An, S.data(), Threshold);
      ASSERT_EQ(R, Expected) << "square of " << An << ", threshold " << Threshold;
      ASSERT_EQ(S.back(), Limb{0x5A5A}) << "wrote past its scratch";
    }
  }
}

// Toom-3 from every small threshold, over Karatsuba and schoolbook below it,
// on every shape where it runs (the shorter operand over two thirds of the
// longer) and the unbalanced ones around it; operands of all-one limbs, all
// zero limbs but the top, and runs of both, for the carries and borrows of
// the evaluations and of each interpolation step.
TEST(LimbMul, ToomAtEveryThresholdEqualsSchoolbook) {
  std::mt19937_64 Rng(TestSupport::TestSeed() + 3);
  for (std::size_t An = 3; An <= 90; ++An) {
    for (std::size_t Bn = An / 2; Bn <= An; ++Bn) {
      for (int Kind = 0; Kind < 3; ++Kind) {
        LimbVec A = RandomLimbs(Rng, An), B = RandomLimbs(Rng, Bn);
        if (Kind == 1) A.assign(An, Ones), B.assign(Bn, Ones);
        if (Kind == 2) A.assign(An, Ones), B.assign(Bn, 0), B.back() = 1;
        const LimbVec Expected = Product(A, B, ~std::size_t{0});
        for (std::size_t Threshold : {2, 5, 24})
          for (std::size_t Toom : {3, 4, 6, 9, 20}) {
            ASSERT_EQ(Product(A, B, Threshold, Toom), Expected)
                << An << " by " << Bn << ", kind " << Kind << ", thresholds " << Threshold << ", "
                << Toom;
          }
      }
    }
    for (const LimbVec& A : {RandomLimbs(Rng, An), LimbVec(An, Ones)}) {
      const LimbVec Expected = Product(A, A, ~std::size_t{0});
      for (std::size_t Threshold : {2, 5, 40})
        for (std::size_t Toom : {3, 4, 6, 9, 20})
          ASSERT_EQ(Square(A, Threshold, Toom), Expected)
              << "square of " << An << ", thresholds " << Threshold << ", " << Toom;
    }
  }
}

// Exact division by 3 (Toom-3's interpolation) of 3 x: a limb of 3 x
// borrows from the next when it is below what the lower limbs owe, which
// needs a limb of x at (2^64 - 1) / 3 or twice that above a carry of 3 x.
TEST(LimbMul, ExactDivisionByThree) {
  std::mt19937_64 Rng(TestSupport::TestSeed() + 5);
  const Limb Third = Ones / 3, Pieces[] = {0, 1, Third, 2 * Third, Ones - 1, Ones};
  for (int Round = 0; Round < 2000; ++Round) {
    const std::size_t N = 1 + Rng() % 40;
    LimbVec X = RandomLimbs(Rng, N);
    for (Limb& Piece : X)
      if (Round % 2 == 0 && Rng() % 2 == 0) Piece = Pieces[Rng() % 6];
    X.push_back(0);
    LimbVec A(N + 1), Q(N + 1, 0x5A5A);
    A[N] = L::Mul1(A.data(), X.data(), N, 3);
    BigArith::Detail::DivExact3(Q.data(), A.data(), N + 1);
    ASSERT_EQ(Q, X) << "round " << Round;
  }
}

// Sizes where the public entries take Toom-3 steps at the measured
// thresholds, against Karatsuba alone.
TEST(LimbMul, ToomAtTheMeasuredThresholdsEqualsKaratsuba) {
  namespace D = BigArith::Detail;
  std::mt19937_64 Rng(TestSupport::TestSeed() + 4);
  const std::size_t Sizes[] = {D::ToomThreshold - 1,
                               D::ToomThreshold,
                               D::ToomThreshold + 1,
                               D::ToomSqrThreshold,
                               D::ToomSqrThreshold + 2,
                               3 * D::ToomThreshold + 1,
                               1000};
  for (std::size_t An : Sizes) {
    for (std::size_t Bn : {An, An - 1, 2 * An / 3 + 1, An / 2}) {
      const LimbVec A = RandomLimbs(Rng, An), B = RandomLimbs(Rng, Bn);
      LimbVec R(An + Bn), S(L::MulScratch(An, Bn) + 1, 0x5A5A);
      L::Mul(R.data(), A.data(), An, B.data(), Bn, S.data());
      ASSERT_EQ(R, Product(A, B, D::KaratsubaThreshold, ~std::size_t{0})) << An << " by " << Bn;
      ASSERT_EQ(S.back(), Limb{0x5A5A}) << "wrote past its scratch";
    }
    const LimbVec A = RandomLimbs(Rng, An);
    LimbVec R(2 * An), S(L::SqrScratch(An) + 1, 0x5A5A);
    L::Sqr(R.data(), A.data(), An, S.data());
    ASSERT_EQ(R, Square(A, D::KaratsubaSqrThreshold, ~std::size_t{0})) << "square of " << An;
    ASSERT_EQ(S.back(), Limb{0x5A5A}) << "wrote past its scratch";
  }
}

TEST(LimbMul, AllOnesSquaredAtEveryLength) {
  // (2^64n - 1)^2 = 2^128n - 2^(64n+1) + 1: the longest carries there are.
  for (std::size_t N = 1; N <= 200; ++N) {
    const LimbVec A(N, Ones);
    LimbVec R(2 * N), S(L::SqrScratch(N));
    L::Sqr(R.data(), A.data(), N, S.data());
    LimbVec Expected(2 * N, 0);
    Expected[0] = 1;
    Expected[N] = Ones - 1;
    for (std::size_t I = N + 1; I < 2 * N; ++I)
      Expected[I] = Ones;
    ASSERT_EQ(R, Expected) << N;
    LimbVec P(2 * N), T(L::MulScratch(N, N));
    L::Mul(P.data(), A.data(), N, A.data(), N, T.data());
    ASSERT_EQ(P, Expected) << N;
  }
}

// Both multiply-add kernels (the one on mulx and adx where the processor has
// them) against mpn_addmul_1, at every length up to 41 limbs (each count of
// four-limb steps and single limbs), with runs of all-one limbs in both
// operands and multipliers 0, 1, all ones and random; neither writes past
// r[n-1].
TEST(LimbMul, MultiplyAddKernelsAsGmp) {
  std::mt19937_64 Rng(TestSupport::TestSeed());
  using Kernel = Limb (*)(Limb*, const Limb*, std::size_t, Limb);
  std::vector<std::pair<const char*, Kernel>> Kernels = {
      {"portable", BigArith::Detail::AddMul1Portable}, {"public", L::AddMul1}};
#if defined(__x86_64__)
  if (BigArith::Detail::HasMulx()) Kernels.push_back({"mulx", BigArith::Detail::AddMul1Mulx});
#endif
  for (std::size_t N = 0; N <= 41; ++N) {
    for (int K = 0; K < 8; ++K) {
      const LimbVec A = RandomLimbs(Rng, N), R0 = RandomLimbs(Rng, N);
      const Limb B = K == 0 ? 0 : K == 1 ? 1 : K < 4 ? Ones : Rng();
      LimbVec Expected = R0;
      Limb ExpectedCarry = 0;
      if (N != 0) ExpectedCarry = mpn_addmul_1(Expected.data(), A.data(), N, B);
      for (const auto& [Name, F] : Kernels) {
        LimbVec R = R0;
        R.push_back(0x5A5A);
        const Limb Carry = F(R.data(), A.data(), N, B);
        ASSERT_EQ(R.back(), Limb{0x5A5A}) << Name << " wrote past r, " << N << " limbs";
        R.pop_back();
        ASSERT_EQ(R, Expected) << Name << ", " << N << " limbs, b " << B;
        ASSERT_EQ(Carry, ExpectedCarry) << Name << ", " << N << " limbs, b " << B;
      }
    }
  }
}

TEST(LimbAddSub, CarriesAndBorrowsThroughRuns) {
  const LimbVec A{Ones, Ones, Ones, 5};
  LimbVec R(4);
  EXPECT_EQ(L::Add1(R.data(), A.data(), 4, 1), 0u);
  EXPECT_EQ(R, (LimbVec{0, 0, 0, 6}));
  EXPECT_EQ(L::Add1(R.data(), A.data(), 3, 1), 1u) << "carry out of the top";
  EXPECT_EQ(L::Sub1(R.data(), R.data(), 4, 1), 0u);
  EXPECT_EQ(R, (LimbVec{Ones, Ones, Ones, 5}));
  const LimbVec Z{0, 0, 0};
  EXPECT_EQ(L::Sub1(R.data(), Z.data(), 3, 1), 1u) << "borrow out of the top";
  EXPECT_EQ(R, (LimbVec{Ones, Ones, Ones, 5}));
  const LimbVec B{1, 0};
  EXPECT_EQ(L::Add(R.data(), A.data(), 4, B.data(), 2), 0u);
  EXPECT_EQ(R, (LimbVec{0, 0, 0, 6}));
  EXPECT_EQ(L::Sub(R.data(), R.data(), 4, B.data(), 2), 0u);
  EXPECT_EQ(R, A);
  EXPECT_EQ(L::SubN(R.data(), Z.data(), A.data(), 3), 1u);
  EXPECT_EQ(R, (LimbVec{1, 0, 0, 5}));
  EXPECT_EQ(L::AddN(R.data(), A.data(), A.data(), 3), 1u);
  EXPECT_EQ(R, (LimbVec{Ones - 1, Ones, Ones, 5}));
  EXPECT_EQ(L::Cmp(A.data(), R.data(), 4), 1);
  EXPECT_EQ(L::Cmp(A.data(), A.data(), 4), 0);
  EXPECT_EQ(L::Normalized(Z.data(), 3), 0u);
}

TEST(LimbShift, BitsOutAndInPlace) {
  LimbVec A{0x8000000000000001u, 0x0123456789ABCDEFu};
  LimbVec R(2);
  EXPECT_EQ(L::LShift(R.data(), A.data(), 2, 4), 0x0u);
  EXPECT_EQ(R, (LimbVec{0x10, 0x123456789ABCDEF8u}));
  EXPECT_EQ(L::LShift(A.data(), A.data(), 2, 8), 0x01u);
  EXPECT_EQ(A, (LimbVec{0x100, 0x23456789ABCDEF80u}));
  EXPECT_EQ(L::RShift(A.data(), A.data(), 2, 12), 0x1000000000000000u);
  EXPECT_EQ(A, (LimbVec{0xF800000000000000u, 0x00023456789ABCDEu}));
  EXPECT_EQ(L::Mul1(R.data(), A.data(), 2, 16), 0u);
  EXPECT_EQ(R, (LimbVec{0x8000000000000000u, 0x0023456789ABCDEFu}));
}

// Long division on limbs and the 16-bit reference on the same operands.
void CheckDivision(const Words& U, const Words& V) {
  const TestSupport::KernelResult Ref = TestSupport::LongDivide(U, V);
  LimbVec UL = ToLimbs(U), VL = ToLimbs(V);
  const std::size_t Un = UL.size(), Vn = VL.size();
  UL.push_back(0x5A5A);
  LimbVec Q(Un - Vn + 1, 0x5A5A);
  const std::size_t Rn = L::DivRem(Q.data(), UL.data(), Un, VL.data(), Vn);
  UL.resize(Rn);
  ASSERT_EQ(ToWords(Q), Ref.Q) << U.size() << " words by " << V.size();
  ASSERT_EQ(ToWords(UL), Ref.R) << U.size() << " words by " << V.size();
  ASSERT_EQ(VL, ToLimbs(V)) << "divisor changed";
}

TEST(LimbDiv, SameAsTheWordKernelAndRareBranchesCounted) {
  std::mt19937_64 Rng(TestSupport::TestSeed());
  const BigArith::Detail::DivBranchCounts Before = BigArith::Detail::DivBranches();
  std::uint64_t AddBacksByTwoLimbs = 0;
  for (std::size_t Vn = 2; Vn <= 12; ++Vn) {
    for (std::size_t Qn = 1; Qn <= 12; ++Qn) {
      for (int K = 0; K < 200; ++K) {
        // u = q v + r, r just below v or random: digits near the top often.
        const LimbVec V = RandomLimbs(Rng, Vn), Qv = RandomLimbs(Rng, Qn);
        LimbVec U(Vn + Qn, 0), S(L::MulScratch(Qn > Vn ? Qn : Vn, Qn > Vn ? Vn : Qn));
        if (Qn >= Vn) {
          L::Mul(U.data(), Qv.data(), Qn, V.data(), Vn, S.data());
        } else {
          L::Mul(U.data(), V.data(), Vn, Qv.data(), Qn, S.data());
        }
        LimbVec R = V;
        if (K % 2 == 0) {
          L::Sub1(R.data(), R.data(), Vn, 1);
        } else {
          R = RandomLimbs(Rng, Vn - 1);
          R.resize(Vn, 0);
        }
        L::Add(U.data(), U.data(), U.size(), R.data(), Vn);
        const std::uint64_t AddBacks = BigArith::Detail::DivBranches().AddBack;
        CheckDivision(ToWords(U), ToWords(V));
        if (Vn == 2) AddBacksByTwoLimbs += BigArith::Detail::DivBranches().AddBack - AddBacks;
        if (HasFatalFailure()) return;
      }
    }
  }
  const BigArith::Detail::DivBranchCounts After = BigArith::Detail::DivBranches();
  const std::uint64_t Largest = After.LargestDigit - Before.LargestDigit,
                      Second = After.SecondCorrection - Before.SecondCorrection,
                      AddBack = After.AddBack - Before.AddBack;
  std::cout << "largest digit " << Largest << ", second correction " << Second << ", add-back "
            << AddBack << "\n";
  EXPECT_GE(Largest, 100u) << "the trial digit 2^64 - 1 was hardly reached";
  EXPECT_GE(Second, 100u) << "the second correction was hardly reached";
  EXPECT_GE(AddBack, 10u) << "the add-back step was hardly reached";
  EXPECT_EQ(AddBacksByTwoLimbs, 0u) << "a two-limb divisor added back";
}

TEST(LimbText, ChunksAreTheWordKernelsDigitsAndDecimalReadsBack) {
  std::mt19937_64 Rng(TestSupport::TestSeed());
  for (std::size_t N = 1; N <= 300; N += 1 + N / 20) {
    const Words W = TestSupport::RandomWords(Rng, N);
    Words A = W, Bdn(2 * N);
    Bdn.resize(BigArith::_DoBigInt2Bdn(A.data(), Bdn.data(), static_cast<std::uint16_t>(N)));
    LimbVec X = ToLimbs(W), Chunks(20 * X.size() / 16 + 1);
    Chunks.resize(L::ToDecimalChunks(Chunks.data(), X.data(), X.size()));
    ASSERT_EQ(L::Normalized(X.data(), X.size()), 0u) << "input not used up";
    Words FromChunks;
    for (Limb C : Chunks)
      for (int K = 0; K < 4; ++K, C /= 10000)
        FromChunks.push_back(static_cast<std::uint16_t>(C % 10000));
    ASSERT_EQ(TestSupport::Normalised(FromChunks), Bdn) << N << " words";
    // Decimal text back to limbs, and the digits back through the word kernel.
    std::string Text;
    for (std::size_t I = Bdn.size(); I-- > 0;) {
      std::string D = std::to_string(Bdn[I]);
      Text += I + 1 == Bdn.size() ? D : std::string(4 - D.size(), '0') + D;
    }
    LimbVec Back(Text.size() / 19 + 1);
    std::size_t Count = 0;
    ASSERT_TRUE(L::FromDecimal(Back.data(), Text, Count));
    Back.resize(Count);
    ASSERT_EQ(Back, ToLimbs(W)) << N << " words";
    Words Magnitude(Bdn.size());
    Magnitude.resize(BigArith::_DoBdn2BigInt(Bdn.data(), Magnitude.data(),
                                             static_cast<std::uint16_t>(Bdn.size())));
    ASSERT_EQ(Magnitude, W);
  }
  LimbVec R(2);
  std::size_t Count = 7;
  EXPECT_FALSE(L::FromDecimal(R.data(), "12a4", Count));
  EXPECT_TRUE(L::FromDecimal(R.data(), "0000", Count));
  EXPECT_EQ(Count, 0u);
}

}  // namespace
