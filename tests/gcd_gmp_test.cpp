// The greatest common divisor against GMP's mpz_gcd, and the Lehmer step
// under it against Euclid's own quotients, on operands built to reach its
// rare branches.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "bigarith/limbs/gcd.h"
#include "biggcd/biggcd.h"
#include "support/gmp.h"
#include "support/ledger.h"
#include "support/numbers.h"

namespace {

using BigArith::BigInt;
using BigArith::Limbs::LehmerMatrix;
using BigArith::Limbs::LehmerStep;
using BigArith::Limbs::Limb;
using TestSupport::Mpz;

class GcdGmpTest : public TestSupport::LedgerChecked {
 protected:
  std::mt19937_64 Rng{TestSupport::TestSeed()};

  // BigIntGCD of A and B against mpz_gcd; the result is well formed and,
  // when it is a record of its own, of exactly its size.
  void Check(mpz_srcptr A, mpz_srcptr B) {
    BigInt LA, LB, D;
    TestSupport::FromMpz(LA, A);
    TestSupport::FromMpz(LB, B);
    BigGCD::BigIntGCD(D, LA, LB);
    Mpz Want, Got;
    mpz_gcd(Want, A, B);
    TestSupport::ToMpz(Got, D);
    const bool Own = D.Number != LA.Number && D.Number != LB.Number;
    ASSERT_TRUE(mpz_cmp(Want, Got) == 0 && TestSupport::WellFormed(D) &&
                (!Own || D.Number->MemLen == D.Number->Len))
        << "seed " << TestSupport::TestSeed()
        << " (set BIGARITH_TEST_SEED to replay): " << mpz_sizeinbase(A, 10) << " and "
        << mpz_sizeinbase(B, 10) << " digits";
  }

  void RandomMpz(mpz_ptr Z, std::size_t Words) {
    TestSupport::ToMpz(Z, 1, TestSupport::RandomWords(Rng, Words));
  }
};

// Random pairs up to 20,000 digits: unrelated, with a planted common factor,
// one far longer than the other, and equal but for the low words.
TEST_F(GcdGmpTest, RandomPairsUpTo20000Digits) {
  Mpz A, B, F;
  for (std::size_t L = 1; L <= 16610; L += L < 200 ? 1 : 97 + L / 8) {
    RandomMpz(A, L);
    RandomMpz(B, 1 + Rng() % (L + 2));
    Check(A, B);
    RandomMpz(F, 1 + Rng() % L);
    mpz_mul(A, A, F);
    mpz_mul(B, B, F);
    Check(A, B);
    RandomMpz(B, 1 + Rng() % 3);
    Check(A, B);
    Check(B, A);
    mpz_add_ui(B, A, Rng() % 1000);
    Check(A, B);
    mpz_mul_2exp(B, A, Rng() % 200);
    mpz_add_ui(B, B, 1);
    Check(B, A);
    if (HasFatalFailure()) return;
  }
}

// Neighbouring Fibonacci numbers (all quotients 1) up to 20,000 digits,
// alone and with a common factor.
TEST_F(GcdGmpTest, FibonacciPairsUpTo20000Digits) {
  Mpz F0, F1, G, X, Y;
  mpz_set_ui(F0, 0);
  mpz_set_ui(F1, 1);
  for (unsigned long N = 1; N <= 95700; ++N) {
    mpz_add(F0, F0, F1);
    mpz_swap(F0, F1);
    if (N % 211 != 0 && N > 300) continue;
    Check(F1, F0);
    RandomMpz(G, 1 + Rng() % 40);
    mpz_mul(X, F1, G);
    mpz_mul(Y, F0, G);
    Check(Y, X);
    if (HasFatalFailure()) return;
  }
}

// Pairs shaped at the branches of the limb loop: the top 64 bits of y
// beside x's are zero (the step falls back to long division); x and y
// share their top limb but x is below y in the bits the step reads; the
// first quotient does not fit the step (a long division); the step would
// take a quotient the low limbs contradict.
TEST_F(GcdGmpTest, PairsAtTheBranchesOfTheLimbLoop) {
  const Limb Ones = ~Limb{0};
  const std::vector<std::vector<Limb>> X = {
      {5, 7, 0, 1}, {5, 0, 1}, {0, 0, 1}, {1, 2, 3, Ones}, {Ones, Ones, Ones},
      {9, 0, 1},    {0, 1, 1}, {1, 1},    {Ones, 1},       {3, Ones},
  };
  const std::vector<std::vector<Limb>> Y = {
      {3, 9, 1},         {7, Ones, 1}, {Ones, Ones, 1}, {2, 3, 5}, {Ones, Ones, Ones - 1},
      {7, Ones >> 1, 1}, {Ones, 0, 1}, {Ones, 1},       {1, 1},    {Ones, 2},
  };
  Mpz A, B;
  for (const auto& XW : X) {
    for (const auto& YW : Y) {
      mpz_import(A, XW.size(), -1, sizeof(Limb), 0, 0, XW.data());
      mpz_import(B, YW.size(), -1, sizeof(Limb), 0, 0, YW.data());
      Check(A, B);
      Check(B, A);
      if (HasFatalFailure()) return;
    }
  }
}

// The limb kernel itself: when x and y have the same top limb and x is
// below y only further down, the step must see y as the larger.
TEST_F(GcdGmpTest, KernelOnPairsWithTheSameTopLimb) {
  Mpz A, B, Want, Got;
  for (int T = 0; T < 2000; ++T) {
    const std::size_t N = 2 + Rng() % 5;
    std::vector<Limb> X(N + 1), Y(N + 1);
    for (std::size_t I = 0; I < N; ++I) {
      X[I] = Rng() % 4 == 0 ? 0 : Rng();
      Y[I] = Rng() % 4 == 0 ? ~Limb{0} : Rng();
    }
    X[N - 1] = Y[N - 1] = 1 + Rng() % (T % 2 ? 3 : ~Limb{0});
    mpz_import(A, N, -1, sizeof(Limb), 0, 0, X.data());
    mpz_import(B, N, -1, sizeof(Limb), 0, 0, Y.data());
    mpz_gcd(Want, A, B);
    std::size_t Len = 0;
    const Limb* G = BigArith::Limbs::Gcd(X.data(), N, Y.data(), N, Len);
    mpz_import(Got, Len, -1, sizeof(Limb), 0, 0, G);
    ASSERT_EQ(mpz_cmp(Want, Got), 0) << "trial " << T;
    ASSERT_TRUE(Len >= 1 && G[Len - 1] != 0);
  }
}

// Pairs whose top bits are neighbouring Fibonacci numbers, now and then
// disturbed, over random low limbs: runs of 1s, whose steps' matrices have
// entries near 2^32, so that two steps' product can reach 2^63, which one
// pass does not take (the kernel then takes them a pass each).
TEST_F(GcdGmpTest, KernelOnRunsOfOnesTooLongForOnePass) {
  Mpz A, B, Want, Got;
  for (int Trial = 0; Trial < 100000; ++Trial) {
    const std::size_t N = 4 + Rng() % 10;
    TestSupport::RunOfOnesPair(Rng, A, B, N);
    std::vector<Limb> X(N + 1), Y(N + 1);
    std::size_t XN = 0, YN = 0;
    mpz_export(X.data(), &XN, -1, sizeof(Limb), 0, 0, A);
    mpz_export(Y.data(), &YN, -1, sizeof(Limb), 0, 0, B);
    if (YN == 0) continue;
    mpz_gcd(Want, A, B);
    std::size_t Len = 0;
    const Limb* G = BigArith::Limbs::Gcd(X.data(), XN, Y.data(), YN, Len);
    mpz_import(Got, Len, -1, sizeof(Limb), 0, 0, G);
    ASSERT_EQ(mpz_cmp(Want, Got), 0) << "trial " << Trial;
  }
}

// Whether the matrix of k quotients maps (A, B) to Euclid's remainders k and
// k + 1 of it, as LehmerMatrix says.
bool GivesEuclidsPair(mpz_srcptr A, mpz_srcptr B, const LehmerMatrix& M, unsigned k) {
  Mpz U, V, R, X, Y;
  mpz_set(U, A);
  mpz_set(V, B);
  for (unsigned I = 0; I < k; ++I) {
    mpz_tdiv_r(R, U, V);
    mpz_swap(U, V);
    mpz_swap(V, R);
  }
  mpz_mul_ui(X, A, M.u0);
  mpz_submul_ui(X, B, M.v0);
  mpz_mul_ui(Y, B, M.v1);
  mpz_submul_ui(Y, A, M.u1);
  if (k % 2 != 0) {
    mpz_neg(X, X);
    mpz_neg(Y, Y);
  }
  return mpz_cmp(X, U) == 0 && mpz_cmp(Y, V) == 0;
}

bool SameMatrix(const LehmerMatrix& M, const LehmerMatrix& N) {
  return M.u0 == N.u0 && M.v0 == N.v0 && M.u1 == N.u1 && M.v1 == N.v1;
}

// What the Lehmer step's k quotients claim, checked on whole numbers whose
// top bits are a and b: the matrix gives exactly Euclid's remainders k and
// k+1 of (A, B), and k is the number of leading quotients of (a, b)
// itself that the step took. The step by division and the step by
// subtraction take the same.
::testing::AssertionResult StepHolds(Limb a, Limb b, const Limb Low[2], unsigned& k) {
  LehmerMatrix M{}, S{};
  k = LehmerStep(a, b, M);
  if (LehmerStep(a, b, S, true) != k || (k != 0 && !SameMatrix(M, S)))
    return ::testing::AssertionFailure()
           << "by subtraction otherwise than by division on " << a << ", " << b;
  Mpz A, B;
  mpz_set_ui(A, a);
  mpz_mul_2exp(A, A, 64);
  mpz_add_ui(A, A, Low[0]);
  mpz_set_ui(B, b);
  mpz_mul_2exp(B, B, 64);
  mpz_add_ui(B, B, Low[1]);
  if (k == 0) return ::testing::AssertionSuccess();
  if (M.u0 >> 32 || M.v0 >> 32 || M.u1 >> 32 || M.v1 >> 32)
    return ::testing::AssertionFailure() << "an entry of 2^32 or more";
  if (!GivesEuclidsPair(A, B, M, k))
    return ::testing::AssertionFailure() << k << " steps on " << a << ", " << b << " with low "
                                         << Low[0] << ", " << Low[1] << ": not Euclid's pair";
  return ::testing::AssertionSuccess();
}

// The pair (a, b) whose Euclid sequence has the quotients Q and ends in
// the remainders (Last1, Last0): built from the bottom.
std::pair<Limb, Limb> FromQuotients(const std::vector<Limb>& Q, Limb Last1, Limb Last0) {
  Limb Hi = Last1, Lo = Last0;
  for (std::size_t I = Q.size(); I-- > 0;) {
    const Limb Up = Q[I] * Hi + Lo;
    Lo = Hi;
    Hi = Up;
  }
  return {Hi, Lo};
}

TEST(LehmerStep, QuotientsAreEuclidsForAnyLowBits) {
  std::mt19937_64 Rng(TestSupport::TestSeed());
  const Limb Ones = ~Limb{0};
  const Limb Lows[][2] = {{0, 0}, {Ones, Ones}, {0, Ones}, {Ones, 0}};
  for (int T = 0; T < 200000; ++T) {
    Limb a = Rng() | Limb{1} << 63, b = Rng() >> (Rng() % 64);
    if (T % 8 == 0) b = a - (Rng() >> (Rng() % 64));  // a long run of small quotients
    if (b > a) std::swap(a, b);
    const Limb Random[2] = {Rng(), Rng()};
    unsigned K = 0;
    ASSERT_TRUE(StepHolds(a, b, Random, K));
    for (const auto& Low : Lows)
      ASSERT_TRUE(StepHolds(a, b, Low, K));
  }
}

// The stopping condition is exact: a quotient whose bound holds with
// equality is taken (it is certain), one whose bound fails by one is not
// (some low bits contradict it), at an odd and at an even step, for either
// half of the condition. Each pair is built from its quotients, large
// enough that a is a normalised top limb.
TEST(LehmerStep, StopsExactlyAtTheBound) {
  const Limb Ones = ~Limb{0};
  const Limb Lows[][2] = {{0, 0}, {Ones, Ones}, {0, Ones}, {Ones, 0}};
  struct Case {
    std::vector<Limb> Q;  // the quotients up to the one on trial
    Limb Last1, Last0;    // the remainders it leaves
    unsigned Taken;       // how many quotients the step takes, at most
  };
  // Step 1 (odd: b's index is 1) leaves a_2 with cofactors u_2 = 1, v_2 =
  // -q1; it is certain when a_2 >= q1 and a_1 - a_2 >= 1. Step 2 leaves a_3
  // with u_3 = -q2, v_3 = 1 + q1 q2; certain when a_3 >= q2 and
  // a_2 - a_3 >= |v_3 - v_2| = 1 + q1 q2 + q1.
  const Limb B1 = (Limb{1} << 62) + 12345;  // a_1 for step 1
  const Case Cases[] = {
      // a_2 = q1 exactly: taken; a_2 = q1 - 1: not.
      {{3}, B1, 3, 1},
      {{3}, B1, 2, 0},
      // a_1 - a_2 = 1 exactly: taken (a_2 = a_1 is no remainder, so this
      // half never fails at step 1).
      {{1}, B1, B1 - 1, 1},
      // Step 2: a_3 = q2 exactly, with a_2 - a_3 large: two taken.
      {{2, 5}, Limb{1} << 60, 5, 2},
      // a_3 = q2 - 1: only the first.
      {{2, 5}, Limb{1} << 60, 4, 1},
      // a_2 - a_3 = 1 + q1 q2 + q1 exactly (q1 = 2, q2 = 1: 5): two taken;
      // one less: only the first.
      {{2, 1}, (Limb{1} << 61) + 5 + 7, (Limb{1} << 61) + 7, 2},
      {{2, 1}, (Limb{1} << 61) + 4 + 7, (Limb{1} << 61) + 7, 1},
  };
  for (const Case& C : Cases) {
    std::vector<Limb> Q = C.Q;
    const auto [a, b] = FromQuotients(Q, C.Last1, C.Last0);
    ASSERT_GE(a, Limb{1} << 63) << "not a normalised top limb";
    // The step may go further only where the quotient on trial is its
    // last: so the remainders after it are chosen to stop it there.
    for (const bool Subtract : {false, true}) {
      LehmerMatrix M{};
      const unsigned K = LehmerStep(a, b, M, Subtract);
      EXPECT_EQ(std::min<unsigned>(K, static_cast<unsigned>(Q.size())), C.Taken)
          << "quotients " << Q.front() << "..., remainders " << C.Last1 << ", " << C.Last0
          << (Subtract ? " by subtraction" : "");
    }
    for (const auto& Low : Lows) {
      unsigned Again = 0;
      EXPECT_TRUE(StepHolds(a, b, Low, Again));
    }
  }
}

// Nothing to take: b is zero, a quotient too large to bound, equal tops.
TEST(LehmerStep, TakesNothingWhenTheFirstQuotientIsUncertain) {
  LehmerMatrix M{};
  const Limb Top = Limb{1} << 63;
  for (const bool Subtract : {false, true}) {
    EXPECT_EQ(LehmerStep(Top, 0, M, Subtract), 0u);
    EXPECT_EQ(LehmerStep(Top + 5, 1, M, Subtract), 0u);
    EXPECT_EQ(LehmerStep(Top + 5, Top + 5, M, Subtract), 0u);
    EXPECT_EQ(LehmerStep(~Limb{0}, 2, M, Subtract), 0u);
  }
}

// A's magnitude as N limbs (zero above it), for A of at most N limbs.
std::vector<Limb> LimbsOf(mpz_srcptr A, std::size_t N) {
  std::vector<Limb> X(N);
  if (mpz_size(A) <= N) mpz_export(X.data(), nullptr, -1, sizeof(Limb), 0, 0, A);
  return X;
}

// (X, Y) := the pair that the matrix M of a step takes to (X1, Y1): X = v1 X1
// + v0 Y1 and Y = u1 X1 + u0 Y1, the inverse of s [[u0, -v0], [-u1, v1]].
void Before(mpz_ptr X, mpz_ptr Y, const LehmerMatrix& M, mpz_srcptr X1, mpz_srcptr Y1) {
  mpz_mul_ui(X, X1, M.v1);
  mpz_addmul_ui(X, Y1, M.v0);
  mpz_mul_ui(Y, X1, M.u1);
  mpz_addmul_ui(Y, Y1, M.u0);
}

// A single step's matrix on random top bits, a quarter of them with a long
// run of small quotients (entries near 2^32); k = 0 when it took nothing.
unsigned RandomStep(std::mt19937_64& Rng, LehmerMatrix& M) {
  Limb a = Rng() | Limb{1} << 63, b = Rng() % 4 == 0 ? a - (Rng() >> (Rng() % 64)) : Rng();
  if (b > a) std::swap(a, b);
  return LehmerStep(a, b, M);
}

// TopBitsAfter against the whole results: where it answers, its bits are
// those of x' and y' at x''s top bit. The pairs are built backwards from
// their results (x', y'), each random or with a low part, from the top
// limbs' bottom up to x''s top 64 bits, within 2^(64 (n - 4) + 34) of 0 or
// of the top bits' unit, so that the limbs TopBitsAfter does not read
// decide whether the top bits borrow or carry: those it must refuse, for
// either number. Some y' are that small as a whole.
TEST(TopBitsAfter, ExactOrRefusedAgainstTheWholeResult) {
  std::mt19937_64 Rng(TestSupport::TestSeed());
  Mpz X1, Y1, X, Y, T, E, Want;
  int Tried[8] = {}, Refused[8] = {};
  for (int Trial = 0; Trial < 40000; ++Trial) {
    LehmerMatrix M{};
    const unsigned K = RandomStep(Rng, M);
    if (K == 0) continue;
    const std::size_t N = 4 + Rng() % 6;
    // x' of H + 64 bits, so that x = v1 x' + v0 y' < 2^33 x' fits N limbs,
    // and H at least 100 bits above the top limbs' bottom.
    const std::size_t H = 64 * N - 97 - Rng() % 60, Bottom = 64 * (N - 4);
    const unsigned Kind = Trial % 8;  // bit 0: x' near, bit 1: y' near, 4..7: y' small
    for (mpz_ptr Z : {static_cast<mpz_ptr>(X1), static_cast<mpz_ptr>(Y1)}) {
      const bool IsX = Z == X1, NearUnit = (Kind >> (IsX ? 0 : 1) & 1) != 0;
      mpz_set_ui(T, IsX ? Rng() | Limb{1} << 63 : Kind >= 4 ? 0 : Rng());
      mpz_mul_2exp(Z, T, H);
      std::vector<Limb> Uniform(H / 64 + 1);  // no runs of zeros or ones
      for (Limb& L : Uniform)
        L = Rng();
      mpz_import(E, Uniform.size(), -1, sizeof(Limb), 0, 0, Uniform.data());
      mpz_fdiv_r_2exp(E, E, NearUnit || (!IsX && Kind >= 4) ? Bottom + 2 + Rng() % 33 : H);
      if (NearUnit && Rng() % 2 != 0 && mpz_sgn(static_cast<mpz_srcptr>(T)) > 0) {
        mpz_sub(Z, Z, E);
      } else {
        mpz_add(Z, Z, E);
      }
    }
    if (mpz_cmp(Y1, X1) >= 0) continue;
    Before(X, Y, M, X1, Y1);
    ASSERT_LE(mpz_size(X), N);
    std::vector<Limb> XL = LimbsOf(X, N), YL = LimbsOf(Y, N);
    {  // the pair built is the one the matrix takes to (x', y')
      std::vector<Limb> XA = XL, YA = YL;
      BigArith::Limbs::ApplyLehmer(XA.data(), YA.data(), N, M, K % 2 != 0);
      ASSERT_EQ(XA, LimbsOf(X1, N));
      ASSERT_EQ(YA, LimbsOf(Y1, N));
    }
    Limb a = 0, b = 0;
    const bool Sure = BigArith::Limbs::TopBitsAfter(XL.data(), YL.data(), N, M, K % 2 != 0, a, b);
    ++Tried[Kind];
    Refused[Kind] += !Sure;
    if (!Sure) continue;
    const std::size_t Shift = mpz_sizeinbase(X1, 2) - 64;
    mpz_fdiv_q_2exp(Want, X1, Shift);
    ASSERT_EQ(a, mpz_get_ui(Want)) << "trial " << Trial << ", kind " << Kind;
    mpz_fdiv_q_2exp(Want, Y1, Shift);
    ASSERT_EQ(b, mpz_get_ui(Want)) << "trial " << Trial << ", kind " << Kind;
  }
  // Random pairs are answered (a refusal is a chance of about 2^-30), and
  // each kind of pair near a unit is refused at times.
  EXPECT_GT(Tried[0], 1000);
  EXPECT_EQ(Refused[0], 0);
  for (const unsigned Kind : {1, 2, 4})
    EXPECT_GT(Refused[Kind], 0) << "kind " << Kind;
}

// ComposeLehmer against the product in whole numbers: the same entries,
// refused exactly where one reaches 2^63; and the matrix it gives takes a
// pair built backwards through both steps to where they lead.
TEST(ComposeLehmer, IsBothStepsAndRefusesEntriesOf2To63) {
  std::mt19937_64 Rng(TestSupport::TestSeed());
  Mpz P[4], T, X, Y, X1, Y1, X2, Y2;
  int Refused = 0, Composed = 0;
  for (int Trial = 0; Trial < 40000; ++Trial) {
    LehmerMatrix First{}, Second{};
    const unsigned K1 = RandomStep(Rng, First), K2 = RandomStep(Rng, Second);
    if (K1 == 0 || K2 == 0) continue;
    // [[u0, v0], [u1, v1]] magnitudes: second's row times first's columns.
    const Limb Rows[2][2] = {{Second.u0, Second.v0}, {Second.u1, Second.v1}};
    const Limb Cols[2][2] = {{First.u0, First.u1}, {First.v0, First.v1}};
    bool Over = false;
    for (int I = 0; I < 4; ++I) {
      mpz_set_ui(P[I], Rows[I / 2][0]);
      mpz_mul_ui(P[I], P[I], Cols[I % 2][0]);
      mpz_set_ui(T, Rows[I / 2][1]);
      mpz_addmul_ui(P[I], T, Cols[I % 2][1]);
      Over |= mpz_sizeinbase(P[I], 2) > 63;
    }
    LehmerMatrix Both{1, 2, 3, 4};
    const bool Done = BigArith::Limbs::ComposeLehmer(First, Second, Both);
    ASSERT_EQ(Done, !Over) << "trial " << Trial;
    if (!Done) {
      ++Refused;
      continue;
    }
    ++Composed;
    const Limb Got[4] = {Both.u0, Both.v0, Both.u1, Both.v1};
    for (int I = 0; I < 4; ++I)
      ASSERT_EQ(mpz_cmp_ui(static_cast<mpz_srcptr>(P[I]), Got[I]), 0) << "entry " << I;
    TestSupport::ToMpz(X2, 1, TestSupport::RandomWords(Rng, 12));
    TestSupport::ToMpz(Y2, 1, TestSupport::RandomWords(Rng, 11));
    Before(X1, Y1, Second, X2, Y2);
    Before(X, Y, First, X1, Y1);
    const std::size_t N = mpz_size(X) + 1;
    std::vector<Limb> XL = LimbsOf(X, N), YL = LimbsOf(Y, N);
    BigArith::Limbs::ApplyLehmer(XL.data(), YL.data(), N, Both, (K1 + K2) % 2 != 0);
    ASSERT_EQ(XL, LimbsOf(X2, N));
    ASSERT_EQ(YL, LimbsOf(Y2, N));
  }
  EXPECT_GT(Refused, 0);
  EXPECT_GT(Composed, Refused);
}

}  // namespace

namespace {

// Gcd2 on x and y against mpz_gcd: the value, its length, and the same into
// x itself.
::testing::AssertionResult Gcd2Holds(Limb x0, Limb x1, Limb y0, Limb y1) {
  const Limb X[2] = {x0, x1}, Y[2] = {y0, y1};
  Limb G[2] = {~Limb{0}, ~Limb{0}};
  const std::size_t Len = BigArith::Limbs::Gcd2(G, X, Y);
  Mpz A, B, Want, Got;
  mpz_import(A, 2, -1, sizeof(Limb), 0, 0, X);
  mpz_import(B, 2, -1, sizeof(Limb), 0, 0, Y);
  mpz_gcd(Want, A, B);
  mpz_import(Got, 2, -1, sizeof(Limb), 0, 0, G);
  Limb Z[2] = {x0, x1};
  BigArith::Limbs::Gcd2(Z, Z, Y);
  if (mpz_cmp(Want, Got) != 0 || Len != mpz_size(Want) || Z[0] != G[0] || Z[1] != G[1])
    return ::testing::AssertionFailure()
           << std::hex << "x = " << x1 << ":" << x0 << ", y = " << y1 << ":" << y0 << ": got "
           << G[1] << ":" << G[0] << " (" << Len << " limbs)";
  return ::testing::AssertionSuccess();
}

// The two-limb kernel at each of its branches: one limb each; one against
// two, either way round, also when the one divides the two; two each, with
// a gcd of one limb or of two (whose odd part stays two limbs long to the
// end); and common powers of two up to 127, where whole low limbs are zero.
TEST(Gcd2, AgainstGmpAtItsBranches) {
  const Limb Ones = ~Limb{0}, Top = Limb{1} << 63;
  const Limb Fixed[][4] = {
      {1, 0, 1, 0},       {Ones, 0, 1, 0},       {0, 1, 0, 1},     {0, 1, 1, 0},
      {0, 3, 3, 0},       {3, 0, 0, 3},          {0, Top, 0, Top}, {Ones, Ones, Ones, Ones},
      {Ones, Ones, 1, 0}, {Ones, Ones, Ones, 0}, {1, 1, 1, 1},     {Ones, Ones - 1, Ones, Ones},
      {0, Top, 0, 1},     {1, Top, 3, Top},
  };
  for (const auto& F : Fixed) {
    ASSERT_TRUE(Gcd2Holds(F[0], F[1], F[2], F[3]));
    ASSERT_TRUE(Gcd2Holds(F[2], F[3], F[0], F[1]));
  }
  std::mt19937_64 Rng(TestSupport::TestSeed());
  // A non-zero limb of a random length.
  auto Short = [&Rng] { return (Rng() >> (Rng() % 64)) | 1; };
  Mpz G, P, Q;
  for (int T = 0; T < 60000; ++T) {
    Limb x[2] = {Short(), 0}, y[2] = {Short(), 0};
    switch (T % 5) {
      case 0:  // one limb each
        break;
      case 1:  // one against two, the one dividing the two at times
        x[1] = Short();
        if (T % 3 == 0) {
          mpz_set_ui(P, y[0]);
          mpz_mul_ui(P, P, Rng());
          mpz_export(x, nullptr, -1, sizeof(Limb), 0, 0, P);  // below 2^128
        }
        break;
      case 2:  // two each
        x[1] = Short();
        y[1] = Short();
        break;
      default: {
        // A planted common factor of up to 96 bits, shifted by up to 127
        // bits in all, cut to two limbs: gcds of one and of two limbs.
        mpz_set_ui(G, Short());
        mpz_mul_2exp(G, G, Rng() % 33);
        mpz_add_ui(G, G, Rng());
        mpz_mul_ui(P, G, Short() >> (Rng() % 32));
        mpz_mul_ui(Q, G, Short() >> (Rng() % 32));
        mpz_mul_2exp(P, P, Rng() % 128);
        mpz_mul_2exp(Q, Q, Rng() % 128);
        mpz_fdiv_r_2exp(P, P, 128);
        mpz_fdiv_r_2exp(Q, Q, 128);
        if (mpz_sgn(P.get()) == 0 || mpz_sgn(Q.get()) == 0) continue;
        x[0] = x[1] = y[0] = y[1] = 0;
        mpz_export(x, nullptr, -1, sizeof(Limb), 0, 0, P);
        mpz_export(y, nullptr, -1, sizeof(Limb), 0, 0, Q);
      }
    }
    ASSERT_TRUE(Gcd2Holds(x[0], x[1], y[0], y[1])) << "trial " << T;
    ASSERT_TRUE(Gcd2Holds(y[0], y[1], x[0], x[1])) << "trial " << T;
  }
}

}  // namespace
