// The half-gcd against GMP: its matrix and reduced pair checked exactly, on
// operands built to reach each of its rare branches, and the gcd it leads
// to against mpz_gcd and against the Lehmer loop alone, up to 100,000
// digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "bigarith/limbs.h"
#include "bigarith/limbs/hgcd.h"
#include "support/gmp.h"
#include "support/ledger.h"
#include "support/random.h"

namespace {

using BigArith::Detail::HalfGcd;
using BigArith::Detail::HalfGcdMatrix;
using BigArith::Detail::HalfGcdMatrixCap;
using BigArith::Detail::HalfGcdScratch;
using BigArith::Limbs::Limb;
using TestSupport::Mpz;
using Limbs = std::vector<Limb>;

void ToMpz(mpz_ptr Z, const Limb* L, std::size_t N) {
  mpz_import(Z, N, -1, sizeof(Limb), 0, 0, L);
}

// The limbs of Z, at least N of them (zero above).
Limbs FromMpz(mpz_srcptr Z, std::size_t N) {
  Limbs L(std::max<std::size_t>(N, (mpz_sizeinbase(Z, 2) + 63) / 64), 0);
  std::size_t Count = 0;
  mpz_export(L.data(), &Count, -1, sizeof(Limb), 0, 0, Z);
  return L;
}

std::size_t LimbsOf(mpz_srcptr Z) {
  return mpz_sgn(Z) == 0 ? 0 : (mpz_sizeinbase(Z, 2) + 63) / 64;
}

class HalfGcdTest : public TestSupport::LedgerChecked {
 protected:
  std::mt19937_64 Rng{TestSupport::TestSeed()};

  // N limbs, top one non-zero: random, or in runs of zero, all-one and
  // random limbs.
  void Random(mpz_ptr Z, std::size_t N, bool Runs = false) {
    Limbs L(N);
    for (std::size_t I = 0; I < N;) {
      const unsigned Kind = Runs ? Rng() % 3 : 2;
      const std::size_t Run = Runs ? 1 + Rng() % 40 : N;
      for (std::size_t J = 0; J < Run && I < N; ++J, ++I)
        L[I] = Kind == 0 ? 0 : Kind == 1 ? ~Limb{0} : Rng();
    }
    if (L[N - 1] == 0) L[N - 1] = 1 + Rng() % 1000;
    ToMpz(Z, L.data(), N);
  }

  // HalfGcd on (A, B) in N limbs: the matrix M is unimodular with
  // non-negative entries below B^(N - s), (A, B) = M (A', B') exactly, both
  // reduced numbers are at least B^s and no closer than B^s to each other's
  // next step (|A' - B'| < B^s); or nothing happened and nothing could.
  // Returns whether it reduced.
  bool CheckHalfGcd(mpz_srcptr A, mpz_srcptr B, std::size_t N, std::size_t Base) {
    const std::size_t S = N / 2 + 1;
    Limbs X = FromMpz(A, N), Y = FromMpz(B, N);
    EXPECT_EQ(X.size(), N);
    EXPECT_EQ(Y.size(), N);
    const std::size_t Cap = HalfGcdMatrixCap(N);
    Limbs Entries(4 * Cap), Scratch(HalfGcdScratch(N));
    HalfGcdMatrix M;
    M.E[0][0] = &Entries[0];
    M.E[0][1] = &Entries[Cap];
    M.E[1][0] = &Entries[2 * Cap];
    M.E[1][1] = &Entries[3 * Cap];
    M.Cap = Cap;
    const std::size_t R = HalfGcd(X.data(), Y.data(), N, &M, Scratch.data(), Base);
    Mpz X1, Y1, E[2][2], Bs, Bn, T, U;
    ToMpz(X1, X.data(), N);
    ToMpz(Y1, Y.data(), N);
    mpz_set_ui(Bs, 1);
    mpz_mul_2exp(Bs, Bs, 64 * S);
    mpz_set_ui(Bn, 1);
    mpz_mul_2exp(Bn, Bn, 64 * (N - S));
    const auto Where = [&] {
      return ::testing::Message() << "seed " << TestSupport::TestSeed() << ", " << N
                                  << " limbs, base " << Base;
    };
    mpz_sub(T, X1, Y1);
    mpz_abs(T, T);
    const bool Done = mpz_cmp(X1, Bs) < 0 || mpz_cmp(Y1, Bs) < 0 || mpz_cmp(T, Bs) < 0;
    if (R == 0) {
      EXPECT_TRUE(mpz_cmp(X1, A) == 0 && mpz_cmp(Y1, B) == 0) << Where() << ": changed";
      EXPECT_TRUE(Done) << Where() << ": a step was left";
      return false;
    }
    EXPECT_EQ(R, std::max(LimbsOf(X1), LimbsOf(Y1))) << Where();
    EXPECT_TRUE(mpz_cmp(X1, Bs) >= 0 && mpz_cmp(Y1, Bs) >= 0) << Where() << ": below B^s";
    EXPECT_LT(mpz_cmp(T, Bs), 0) << Where() << ": a step was left";
    for (unsigned I = 0; I < 2; ++I) {
      for (unsigned J = 0; J < 2; ++J) {
        ToMpz(E[I][J], M.E[I][J], Cap);
        EXPECT_LT(mpz_cmp(E[I][J], Bn), 0) << Where() << ": entry too long";
        EXPECT_GE(M.Len, LimbsOf(E[I][J])) << Where();
        EXPECT_TRUE(std::all_of(M.E[I][J] + M.Len, M.E[I][J] + Cap, [](Limb L) { return L == 0; }))
            << Where();
      }
    }
    mpz_mul(T, E[0][0], E[1][1]);
    mpz_submul(T, E[0][1], E[1][0]);
    mpz_srcptr TP = T;
    const int Det = mpz_cmp_si(TP, M.Negative ? -1 : 1);
    EXPECT_EQ(Det, 0) << Where() << ": determinant";
    mpz_mul(T, E[0][0], X1);
    mpz_addmul(T, E[0][1], Y1);
    mpz_mul(U, E[1][0], X1);
    mpz_addmul(U, E[1][1], Y1);
    EXPECT_TRUE(mpz_cmp(T, A) == 0 && mpz_cmp(U, B) == 0) << Where() << ": M (a', b') != (a, b)";
    return true;
  }

  // Limbs::Gcd of A and B against mpz_gcd.
  void CheckGcd(mpz_srcptr A, mpz_srcptr B) {
    const std::size_t N = std::max(LimbsOf(A), LimbsOf(B)) + 1;
    Limbs X = FromMpz(A, N), Y = FromMpz(B, N);
    std::size_t Len = 0;
    const Limb* G = BigArith::Limbs::Gcd(X.data(), LimbsOf(A), Y.data(), LimbsOf(B), Len);
    Mpz Got, Want;
    ToMpz(Got, G, Len);
    mpz_gcd(Want, A, B);
    EXPECT_EQ(mpz_cmp(Got, Want), 0) << "seed " << TestSupport::TestSeed() << ": " << LimbsOf(A)
                                     << " and " << LimbsOf(B) << " limbs";
  }
};

// Random pairs, with runs of zero and all-one limbs too, through the whole
// recursion at small sizes (base 4 and 8) and the measured base.
TEST_F(HalfGcdTest, MatrixAndPairOnRandomPairs) {
  Mpz A, B;
  for (const std::size_t Base : {std::size_t{4}, std::size_t{8}, std::size_t{100}}) {
    for (std::size_t N = 3; N <= 260; N += N < 40 ? 1 : 37) {
      for (const bool Runs : {false, true}) {
        Random(A, N, Runs);
        Random(B, N - Rng() % (N / 3 + 1), Runs);
        CheckHalfGcd(A, B, N, Base);
        CheckHalfGcd(B, A, N, Base);
      }
    }
  }
}

// Pairs whose Euclid's sequence meets the branches between the Lehmer steps.
TEST_F(HalfGcdTest, MatrixAndPairAtTheRareSteps) {
  Mpz A, B, Q, R, Bs;
  for (std::size_t N = 8; N <= 120; N += 7) {
    const std::size_t S = N / 2 + 1;
    mpz_set_ui(Bs, 1);
    mpz_mul_2exp(Bs, Bs, 64 * S);
    for (std::size_t Base : {std::size_t{4}, std::size_t{1000}}) {
      // A quotient of several limbs: a long division step, in the top half's
      // recursion (which makes no progress, B's top half being too short)
      // and in the steps after it.
      for (const std::size_t QL : {std::size_t{1}, std::size_t{3}, N / 2 - 2}) {
        Random(B, N - QL - 1);
        Random(Q, QL);
        Random(R, N - QL - 2);
        mpz_mul(A, B, Q);
        mpz_add(A, A, R);
        if (LimbsOf(A) <= N && LimbsOf(B) > S) {
          EXPECT_TRUE(CheckHalfGcd(A, B, N, Base)) << QL;
        }
      }
      // A = 2 B + R with R below B^s: the full quotient 2 would leave R, so
      // the step takes 1 and stops at (B + R, B).
      Random(B, N - 1);
      Random(R, S - 1);
      mpz_mul_2exp(A, B, 1);
      mpz_add(A, A, R);
      ASSERT_TRUE(CheckHalfGcd(A, B, N, Base));
      {
        Limbs X = FromMpz(A, N), Y = FromMpz(B, N);
        Limbs Scratch(HalfGcdScratch(N));
        HalfGcd(X.data(), Y.data(), N, nullptr, Scratch.data(), Base);
        Mpz X1, Y1;
        ToMpz(X1, X.data(), N);
        ToMpz(Y1, Y.data(), N);
        mpz_add(R, R, B);
        EXPECT_TRUE(mpz_cmp(X1, R) == 0 && mpz_cmp(Y1, B) == 0) << N;
      }
      // A = B + R, R shorter than B by more than a limb yet at least B^s:
      // the top bits cannot tell R's size, a quotient 1 by subtraction.
      Random(B, N - 1);
      Random(R, std::max(S + 1, N - 4));
      mpz_add(A, B, R);
      EXPECT_TRUE(CheckHalfGcd(A, B, N, Base));
      // A and B closer than B^s: no step at all.
      Random(R, S - 1);
      mpz_add(A, B, R);
      EXPECT_FALSE(CheckHalfGcd(A, B, N, Base));
      EXPECT_FALSE(CheckHalfGcd(B, A, N, Base));
      // One of them below B^s.
      Random(R, S);
      EXPECT_FALSE(CheckHalfGcd(A, R, N, Base));
    }
  }
}

// Pairs built up by Euclid's quotients from (k B^s + r, B^s - r'): the
// Lehmer step on the top bits reaches the last pair, whose smaller number
// its bits cannot tell from B^s.
TEST_F(HalfGcdTest, MatrixAndPairWhereTheTopBitsMeetBs) {
  Mpz X, Y, R, T;
  for (int Try = 0; Try < 400; ++Try) {
    const std::size_t S = 3 + Rng() % 6, N = 2 * S - 1 - Rng() % 2;
    mpz_set_ui(Y, 1);
    mpz_mul_2exp(Y, Y, 64 * S);
    mpz_mul_ui(X, Y, 1 + (Rng() >> (14 + Rng() % 50)));
    mpz_add_ui(X, X, Rng() >> (Rng() % 64));
    mpz_sub_ui(Y, Y, 1 + (Rng() >> (Rng() % 64)));
    for (int K = 5 + Rng() % 40; K > 0; --K) {
      const unsigned long Q = Rng() % 4 != 0 ? 1 : 1 + Rng() % 6;
      mpz_mul_ui(T, X, Q);
      mpz_add(T, T, Y);
      if (LimbsOf(T) > N) break;
      mpz_swap(X, Y);
      mpz_swap(X, T);
    }
    CheckHalfGcd(X, Y, N, 1000);
  }
  // Top bits at h (64s - 63 <= h < 64s), below them all-one limbs in one
  // number and zero in the other: the most the low bits can take off a
  // result of the Lehmer step.
  for (int Try = 0; Try < 2000; ++Try) {
    const std::size_t S = 3 + Rng() % 4, N = 2 * S - 1 - Rng() % 2;
    const std::size_t H = 64 * S - 64 + 20 + Rng() % 25;
    const Limb Top = Rng() | Limb{1} << 63;
    mpz_set_ui(X, Top);
    mpz_set_ui(Y, Rng() % Top);
    mpz_mul_2exp(X, X, H);
    mpz_mul_2exp(Y, Y, H);
    mpz_set_ui(R, 1);
    mpz_mul_2exp(R, R, H);
    mpz_sub_ui(R, R, 1);
    mpz_add(Try % 2 == 0 ? X : Y, Try % 2 == 0 ? X : Y, R);
    CheckHalfGcd(X, Y, N, 1000);
  }
}

// The top half reduced to (B^r - 1, B^r - 1 - d) by a matrix of Euclid's
// quotients, below it all-one or zero limbs: the low parts' correction
// carries out of the top part's limbs.
TEST_F(HalfGcdTest, MatrixAndPairWhereTheLowPartsCarry) {
  Mpz A, C, T, D, Lo, X, Y;
  for (const std::size_t N : {12, 16, 21, 40, 64, 99}) {
    const std::size_t S = N / 2 + 1, N1 = N - S, S1 = N1 / 2 + 1;
    for (int Try = 0; Try < 8; ++Try) {
      mpz_set_ui(A, 1);
      mpz_mul_2exp(A, A, 64 * (S1 + 1));
      mpz_sub_ui(A, A, 1);
      Random(D, S1 - 1);
      mpz_sub(C, A, D);
      for (;;) {
        mpz_mul_ui(T, A, 1 + Rng() % 3);
        mpz_add(T, T, C);
        if (LimbsOf(T) > N1) break;
        mpz_swap(A, C);
        mpz_swap(A, T);
      }
      mpz_set_ui(Lo, 1);
      mpz_mul_2exp(Lo, Lo, 64 * S);
      mpz_sub_ui(Lo, Lo, 1);
      for (unsigned Low = 0; Low < 4; ++Low) {
        mpz_mul_2exp(X, A, 64 * S);
        mpz_mul_2exp(Y, C, 64 * S);
        if (Low & 1) mpz_add(X, X, Lo);
        if (Low & 2) mpz_add(Y, Y, Lo);
        CheckHalfGcd(X, Y, N, 4);
      }
    }
  }
}

// Neighbouring Fibonacci numbers: every quotient 1, the longest sequence.
TEST_F(HalfGcdTest, MatrixAndPairOnFibonacciPairs) {
  Mpz A, B;
  for (unsigned long K = 200; K <= 12000; K += 37) {
    mpz_fib2_ui(A, B, K);
    const std::size_t N = LimbsOf(A);
    for (const std::size_t Base : {std::size_t{4}, std::size_t{100}}) {
      CheckHalfGcd(A, B, N, Base);
      CheckHalfGcd(A, B, N + 1, Base);
    }
  }
}

// Gcd from the threshold on: random pairs up to 100,000 digits, unbalanced
// ones, planted common factors, runs of zero and all-one limbs, Fibonacci
// pairs.
TEST_F(HalfGcdTest, GcdAgainstMpzGcdUpTo100000Digits) {
  constexpr std::size_t T = BigArith::Detail::HalfGcdThreshold;
  Mpz A, B, F;
  for (std::size_t N = T - 2; N <= 5200; N += N < T + 2 ? 1 : 300 + N / 3) {
    Random(A, N);
    Random(B, N - Rng() % 3);
    CheckGcd(A, B);
    Random(F, 1 + Rng() % (N / 2));
    Random(A, N - LimbsOf(F) + 1, true);
    Random(B, N - LimbsOf(F) - Rng() % (N / 4), true);
    mpz_mul(A, A, F);
    mpz_mul(B, B, F);
    CheckGcd(A, B);
    CheckGcd(B, A);
    Random(B, N / 2 + 1 + Rng() % (N / 3));
    CheckGcd(A, B);
  }
  for (const unsigned long K : {30000ul, 100000ul, 480000ul}) {
    mpz_fib2_ui(A, B, K);
    CheckGcd(A, B);
  }
}

// The half-gcd and then the Lehmer loop against the Lehmer loop alone,
// below the threshold where Gcd is the Lehmer loop throughout.
TEST_F(HalfGcdTest, ReducedPairHasTheLehmerLoopsGcd) {
  Mpz A, B, F, Want, Got;
  for (std::size_t N = 6; N < BigArith::Detail::HalfGcdThreshold; N += 1 + N / 4) {
    Random(F, 1 + Rng() % (N / 2));
    Random(A, N - LimbsOf(F));
    Random(B, N - LimbsOf(F) - Rng() % 2);
    mpz_mul(A, A, F);
    mpz_mul(B, B, F);
    std::size_t XN = LimbsOf(A), YN = LimbsOf(B), Len = 0;
    Limbs X = FromMpz(A, XN + 1), Y = FromMpz(B, XN + 1);
    const Limb* G = BigArith::Limbs::Gcd(X.data(), XN, Y.data(), YN, Len);
    ToMpz(Want, G, Len);
    X = FromMpz(A, XN + 1);
    Y = FromMpz(B, XN + 1);
    const std::size_t R = BigArith::Detail::HalfGcdReduce(X.data(), XN, Y.data(), YN, 4);
    ASSERT_NE(R, 0u) << N;
    XN = BigArith::Limbs::Normalized(X.data(), R);
    YN = BigArith::Limbs::Normalized(Y.data(), R);
    EXPECT_LT(std::max(XN, YN), N / 2 + 4);
    G = BigArith::Limbs::Gcd(X.data(), XN, Y.data(), YN, Len);
    ToMpz(Got, G, Len);
    EXPECT_EQ(mpz_cmp(Got, Want), 0) << N;
  }
}

// Gcd turns to the half-gcd, whose working space comes from the heap,
// exactly from the threshold on.
TEST_F(HalfGcdTest, GcdTakesTheHalfGcdFromTheThreshold) {
  constexpr std::size_t T = BigArith::Detail::HalfGcdThreshold;
  Mpz A, B;
  for (const std::size_t N : {T - 1, T}) {
    Random(A, N);
    Random(B, N);
    Limbs X = FromMpz(A, N + 1), Y = FromMpz(B, N + 1);
    const std::uint64_t Before = TestSupport::Ledger().Allocations;
    std::size_t Len = 0;
    BigArith::Limbs::Gcd(X.data(), N, Y.data(), N, Len);
    EXPECT_EQ(TestSupport::Ledger().Allocations != Before, N >= T) << N;
  }
}

}  // namespace
