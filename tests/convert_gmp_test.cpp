// The divide-and-conquer conversions against the quadratic kernels and GMP:
// random digits and limbs, long runs of zeros and nines, values just below
// and above powers of ten, at and around each threshold and each split of
// the digits, up to the largest number a record holds.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "bigarith/cxx.h"
#include "bigarith/limbs.h"
#include "bigarith/limbs/powers.h"
#include "bigarith/limbs/wrapmul.h"
#include "support/capture.h"
#include "support/gmp.h"
#include "support/ledger.h"

namespace {

namespace L = BigArith::Limbs;
using L::Limb;
using LimbVec = std::vector<Limb>;

// 65536^32767 - 1 has this many digits.
constexpr std::size_t MaxDigits = 157822;

// Text of Len digits of the kinds that reach the rare corrections: uniform,
// nines and zeros in long runs, and the neighbours of powers of ten.
std::string Digits(std::mt19937_64& Rng, std::size_t Len, int Kind) {
  std::string S(Len, '0');
  switch (Kind) {
    case 0:  // uniform
      for (char& C : S)
        C = static_cast<char>('0' + Rng() % 10);
      break;
    case 1:  // runs of zeros and nines of up to 400 digits
      for (std::size_t I = 0; I < Len;) {
        const std::size_t Run = 1 + Rng() % 400;
        const char C = Rng() % 2 ? '9' : '0';
        for (std::size_t K = 0; K < Run && I < Len; ++K, ++I)
          S[I] = C;
      }
      break;
    case 2:  // 10^(Len-1)
      S[0] = '1';
      break;
    case 3:  // 10^Len - 1
      S.assign(Len, '9');
      break;
    case 4:  // 10^(Len-1) + 1 and 10^(Len-1) - 1 as a Len-digit text
      S[0] = '1';
      S[Len - 1] = '1';
      break;
    default:
      S.assign(Len, '9');
      S[0] = '0';
      break;
  }
  if (S[0] == '0' && Kind != 5) S[0] = '1';
  return S;
}

LimbVec FromText(const std::string& S, bool Large) {
  LimbVec R(S.size() / 19 + 1);
  std::size_t Count = 0;
  if (Large) {
    LimbVec Scratch(L::FromDecimalLargeScratch(S.size()));
    EXPECT_TRUE(L::FromDecimalLarge(R.data(), S, Count, Scratch.data()));
  } else {
    EXPECT_TRUE(L::FromDecimal(R.data(), S, Count));
  }
  R.resize(Count);
  return R;
}

// The chunks' decimal text, without leading zeros ("0" for none).
std::string ChunkText(const LimbVec& C) {
  if (C.empty()) return "0";
  std::string S = std::to_string(C.back());
  for (std::size_t I = C.size() - 1; I-- > 0;) {
    const std::string Part = std::to_string(C[I]);
    S += std::string(16 - Part.size(), '0') + Part;
  }
  return S;
}

LimbVec ToChunks(LimbVec A, bool Large) {
  LimbVec R(20 * A.size() / 16 + 1);
  std::size_t Count;
  if (Large) {
    LimbVec Scratch(L::ToDecimalChunksLargeScratch(A.size()));
    Count = L::ToDecimalChunksLarge(R.data(), A.data(), A.size(), Scratch.data());
  } else {
    Count = L::ToDecimalChunks(R.data(), A.data(), A.size());
  }
  EXPECT_TRUE(Count == 0 || R[Count - 1] != 0);
  R.resize(Count);
  return R;
}

std::string Stripped(const std::string& S) {
  const std::size_t First = S.find_first_not_of('0');
  return First == std::string::npos ? "0" : S.substr(First);
}

// Text to limbs and back, through both directions' large kernels, against
// GMP; and against the quadratic kernels where Quadratic asks.
void CheckBothWays(const std::string& S, bool Quadratic) {
  const LimbVec X = FromText(S, true);
  TestSupport::Mpz Want(S);
  TestSupport::Mpz Got;
  mpz_import(Got, X.size(), -1, sizeof(Limb), 0, 0, X.data());
  ASSERT_EQ(mpz_cmp(Got, Want), 0) << S.size() << " digits";
  const LimbVec C = ToChunks(X, true);
  ASSERT_EQ(ChunkText(C), Stripped(S)) << S.size() << " digits";
  if (Quadratic) {
    ASSERT_EQ(X, FromText(S, false)) << S.size() << " digits";
    ASSERT_EQ(C, ToChunks(X, false)) << S.size() << " digits";
  }
}

// Lengths at the threshold, at each split 16 * 2^k and one off, and at the
// largest number.
std::vector<std::size_t> TextLengths() {
  std::vector<std::size_t> Lens = {
      L::FromDecimalLargeFrom - 1,     L::FromDecimalLargeFrom, L::FromDecimalLargeFrom + 1,
      2 * L::FromDecimalLargeFrom + 3, MaxDigits - 1,           MaxDigits};
  for (std::size_t Split = 2048; Split < MaxDigits; Split *= 2)
    for (std::size_t Len : {Split - 1, Split, Split + 1, Split + 16, 3 * Split / 2})
      if (Len <= MaxDigits) Lens.push_back(Len);
  return Lens;
}

TEST(ConvertLarge, TextBothWaysAtEachSplitAndKind) {
  std::mt19937_64 Rng(20261224);
  for (std::size_t Len : TextLengths()) {
    for (int Kind = 0; Kind < 6; ++Kind) {
      // The quadratic kernels as well on the shorter texts (they take long).
      CheckBothWays(Digits(Rng, Len, Kind), Len <= 20000);
      if (HasFatalFailure()) return;
    }
  }
}

// B^m and B^m - 1 (B = 2^64): the top split's product falls just short of
// the top limb and the low part carries into it.
TEST(ConvertLarge, PowersOfTheLimbBaseAndJustBelow) {
  for (unsigned long M : {74ul, 75ul, 128ul, 300ul, 1000ul, 4095ul, 8191ul}) {
    TestSupport::Mpz Z;
    mpz_ui_pow_ui(Z, 2, 64 * M);
    CheckBothWays(Z.Dec(), M <= 1000);
    mpz_sub_ui(Z, Z, 1);
    CheckBothWays(Z.Dec(), M <= 1000);
    if (HasFatalFailure()) return;
  }
}

TEST(ConvertLarge, RandomLengthsBothWays) {
  std::mt19937_64 Rng(7);
  for (int I = 0; I < 60; ++I) {
    const std::size_t Len = L::FromDecimalLargeFrom + Rng() % (MaxDigits - L::FromDecimalLargeFrom);
    CheckBothWays(Digits(Rng, Len, static_cast<int>(Rng() % 2)), false);
    if (HasFatalFailure()) return;
  }
}

// Limb counts at the threshold and around each power's size and twice it,
// where the division's level changes; the values of all-one limbs and of
// limbs in runs are the largest and the most irregular of their length.
TEST(ConvertLarge, LimbsAtEachLevelAgainstRepeatedShortDivision) {
  std::mt19937_64 Rng(99);
  std::vector<std::size_t> Sizes = {L::ToDecimalChunksLargeFrom - 1, L::ToDecimalChunksLargeFrom,
                                    L::ToDecimalChunksLargeFrom + 1, 8192};
  for (std::size_t N = 53; N < 8192; N *= 2)
    for (std::size_t M : {N - 2, N - 1, N, N + 1, 2 * N - 3, 2 * N - 2, 2 * N - 1})
      if (M >= 2 && M <= 8192) Sizes.push_back(M);
  for (std::size_t N : Sizes) {
    for (int Kind = 0; Kind < 3; ++Kind) {
      LimbVec X(N);
      for (std::size_t I = 0; I < N;) {
        const std::size_t Run = 1 + Rng() % 40;
        for (std::size_t K = 0; K < Run && I < N; ++K, ++I)
          X[I] = Kind == 0 ? Rng() : Kind == 1 ? ~Limb{0} : (Rng() % 2 ? ~Limb{0} : 0);
      }
      if (X[N - 1] == 0) X[N - 1] = 1;
      const LimbVec Want = N <= 3000 || Kind == 0 ? ToChunks(X, false) : LimbVec{};
      const LimbVec Got = ToChunks(X, true);
      if (!Want.empty()) {
        ASSERT_EQ(Got, Want) << N << " limbs, kind " << Kind;
      } else {
        TestSupport::Mpz Z;
        mpz_import(Z, X.size(), -1, sizeof(Limb), 0, 0, X.data());
        ASSERT_EQ(ChunkText(Got), Z.Dec()) << N << " limbs, kind " << Kind;
      }
    }
  }
}

TEST(ConvertLarge, BadCharacterFoundInEveryPart) {
  std::mt19937_64 Rng(5);
  std::string S = Digits(Rng, 50000, 0);
  LimbVec R(S.size() / 19 + 1);
  LimbVec Scratch(L::FromDecimalLargeScratch(S.size()));
  std::size_t Count;
  for (std::size_t At : {std::size_t{0}, std::size_t{17000}, std::size_t{49999}}) {
    std::string T = S;
    T[At] = 'x';
    EXPECT_FALSE(L::FromDecimalLarge(R.data(), T, Count, Scratch.data())) << At;
  }
}

// The value of X[0..N-1] compared with Z.
int CmpLimbs(const Limb* X, std::size_t N, mpz_srcptr Z) {
  TestSupport::Mpz V;
  mpz_import(V, N, -1, sizeof(Limb), 0, 0, X);
  return mpz_cmp(V, Z);
}

void FromMpz(LimbVec& X, mpz_srcptr Z) {
  std::fill(X.begin(), X.end(), Limb{0});
  std::size_t Count = 0;
  ASSERT_LE(mpz_sizeinbase(Z, 2), 64 * X.size());
  mpz_export(X.data(), &Count, -1, sizeof(Limb), 0, 0, Z);
}

// A divisor of n limbs, its top bit set, its lowest zeros limbs zero.
LimbVec RandomDivisor(std::mt19937_64& Rng, std::size_t N, std::size_t Zeros) {
  LimbVec D(N);
  for (std::size_t I = Zeros; I < N; ++I)
    D[I] = Rng() % 4 == 0 ? ~Limb{0} : Rng();
  D[N - 1] |= Limb{1} << 63;
  return D;
}

// The reciprocal by Newton's iteration is within a few units of the floor
// of B^(2n) / d, on both sides of the base case's 32 limbs and on divisors
// whose top limbs are all ones or a lone top bit (the extremes of B^n / d).
TEST(ConvertLarge, ReciprocalWithinUnitsOfTheFloor) {
  std::mt19937_64 Rng(11);
  for (std::size_t N : {1, 2, 31, 32, 33, 34, 63, 64, 65, 100, 257, 1000}) {
    for (int Kind = 0; Kind < 3; ++Kind) {
      LimbVec D = RandomDivisor(Rng, N, 0);
      if (Kind == 1) std::fill(D.begin() + N / 2, D.end(), ~Limb{0});
      if (Kind == 2) {
        std::fill(D.begin(), D.end(), Limb{0});
        D[N - 1] = Limb{1} << 63;
      }
      LimbVec X(N + 1), Scratch(BigArith::Detail::ReciprocalScratch(N));
      BigArith::Detail::Reciprocal(X.data(), D.data(), N,
                                   {Scratch.data(), Scratch.data() + Scratch.size()});
      TestSupport::Mpz Want, Dz, Diff;
      mpz_import(Dz, N, -1, sizeof(Limb), 0, 0, D.data());
      mpz_ui_pow_ui(Want, 2, 128 * N);
      mpz_fdiv_q(Want, Want, Dz);
      mpz_import(Diff, N + 1, -1, sizeof(Limb), 0, 0, X.data());
      mpz_sub(Diff, Diff, Want);
      EXPECT_LE(mpz_cmpabs_ui(Diff, 4), 0)
          << N << " limbs, kind " << Kind << ": off by " << Diff.Dec();
    }
  }
}

// Division through a reciprocal that is off by up to 3 units either way
// still gives the exact quotient and remainder, the correction going up or
// down; dividends just below d * B^N and in blocks of N limbs.
TEST(ConvertLarge, DivisionThroughAReciprocalNotQuiteExact) {
  std::mt19937_64 Rng(13);
  gmp_randstate_t State;
  gmp_randinit_default(State);
  gmp_randseed_ui(State, 13);
  for (std::size_t N : {1, 2, 5, 40, 90, 200}) {
    for (std::size_t Zeros : {std::size_t{0}, N / 3}) {
      // Held as d << Shift, as the conversions have it: the low bits clear.
      const unsigned Shift = static_cast<unsigned>(Rng() % 64);
      LimbVec Dv = RandomDivisor(Rng, N, Zeros);
      Dv[Zeros] &= ~((Limb{1} << Shift) - 1);
      TestSupport::Mpz Dz, Exact;
      mpz_import(Dz, N, -1, sizeof(Limb), 0, 0, Dv.data());
      mpz_ui_pow_ui(Exact, 2, 128 * N);
      mpz_fdiv_q(Exact, Exact, Dz);
      for (int Off = -3; Off <= 3; ++Off) {
        TestSupport::Mpz InvZ;
        if (Off < 0) mpz_sub_ui(InvZ, Exact, static_cast<unsigned long>(-Off));
        if (Off >= 0) mpz_add_ui(InvZ, Exact, static_cast<unsigned long>(Off));
        LimbVec Inv(N + 1);
        FromMpz(Inv, InvZ);
        TestSupport::Mpz Orig;
        mpz_fdiv_q_2exp(Orig, Dz, Shift);
        BigArith::Detail::Divisor Div{Dv.data() + Zeros, N - Zeros, Zeros, N, Shift, Inv.data()};
        for (std::size_t An : {N, 2 * N - 1, 2 * N, 3 * N + 1, 5 * N}) {
          TestSupport::Mpz Az;
          if (An < 2 * N) {
            mpz_urandomb(Az, State, 64 * An);
          } else {
            // Below d * B^N where a single block must hold it: d * B^N - 1 - r.
            mpz_mul_2exp(Az, Orig, 64 * N);
            if (An > 2 * N) mpz_mul_2exp(Az, Az, 64 * (An - 2 * N));
            mpz_sub_ui(Az, Az, 1 + Rng() % 1000);
          }
          LimbVec A(An), Q(An - N + 1), Scratch(BigArith::Detail::DivLongByReciprocalScratch(N));
          FromMpz(A, Az);
          const std::size_t Qn = BigArith::Detail::DivLongByReciprocal(
              Q.data(), A.data(), An, Div, {Scratch.data(), Scratch.data() + Scratch.size()});
          TestSupport::Mpz Qz, Rz;
          mpz_fdiv_qr(Qz, Rz, Az, Orig);
          EXPECT_EQ(CmpLimbs(Q.data(), Qn, Qz), 0) << N << " " << An << " off " << Off;
          EXPECT_EQ(CmpLimbs(A.data(), An, Rz), 0) << N << " " << An << " off " << Off;
        }
      }
    }
  }
  gmp_randclear(State);
}

// The product modulo B^w - 1 against GMP's, for odd and short w (the whole
// product folded) and for w that split once or more; operands random, all
// ones (B^w - 1 is zero there), of one limb, and the two whose residues
// modulo B^h + 1 come to B^h: B^h itself times one, and (B^h - 1) *
// (B^h / 2 + 1), zero modulo B^h - 1 as well.
TEST(ConvertLarge, WrappedProductAgainstGmp) {
  gmp_randstate_t State;
  gmp_randinit_default(State);
  gmp_randseed_ui(State, 17);
  for (std::size_t W : {1, 63, 64, 65, 92, 136, 256, 1000, 1024}) {
    const std::size_t H = W / 2;
    TestSupport::Mpz M, BH, Special;
    mpz_ui_pow_ui(M, 2, 64 * W);
    mpz_sub_ui(M, M, 1);
    mpz_ui_pow_ui(BH, 2, 64 * H);
    mpz_sub_ui(Special, BH, 1);
    TestSupport::Mpz Half;
    mpz_fdiv_q_2exp(Half, BH, 1);
    mpz_add_ui(Half, Half, 1);
    mpz_mul(Special, Special, Half);
    for (int Kind = 0; Kind < 6; ++Kind) {
      TestSupport::Mpz Az, Bz;
      switch (Kind) {
        case 0:
          mpz_urandomb(Az, State, 64 * W);
          mpz_urandomb(Bz, State, 64 * W);
          break;
        case 1:  // all ones, both
          mpz_set(Az, M);
          mpz_set(Bz, M);
          break;
        case 2:  // all ones by random
          mpz_set(Az, M);
          mpz_urandomb(Bz, State, 64 * W);
          break;
        case 3:  // random by one limb
          mpz_urandomb(Az, State, 64 * W);
          mpz_set_ui(Bz, 0x9f3b5c7d1e2a4068u);
          break;
        case 4:  // B^h by one
          mpz_set(Az, BH);
          mpz_set_ui(Bz, 1);
          break;
        default:  // (B^h - 1)(B^h / 2 + 1) by one
          mpz_set(Az, Special);
          mpz_set_ui(Bz, 1);
          break;
      }
      if (mpz_sizeinbase(Az, 2) > 64 * W) continue;
      const std::size_t An = std::max<std::size_t>(1, (mpz_sizeinbase(Az, 2) + 63) / 64);
      const std::size_t Bn = std::max<std::size_t>(1, (mpz_sizeinbase(Bz, 2) + 63) / 64);
      LimbVec A(An), B(Bn), R(W), Scratch(BigArith::Detail::MulWrapScratch(W));
      FromMpz(A, Az);
      FromMpz(B, Bz);
      BigArith::Detail::MulWrap(R.data(), A.data(), An, B.data(), Bn, W,
                                {Scratch.data(), Scratch.data() + Scratch.size()});
      TestSupport::Mpz Want, Got;
      mpz_mul(Want, Az, Bz);
      mpz_mod(Want, Want, M);
      mpz_import(Got, W, -1, sizeof(Limb), 0, 0, R.data());
      mpz_mod(Got, Got, M);
      EXPECT_EQ(mpz_cmp(Got, Want), 0) << W << " limbs, kind " << Kind;
    }
  }
  gmp_randclear(State);
}

// The division asks for the wrapped product's space by the longest divisor
// it may meet; the space of any shorter one, an odd length among them,
// stays within it.
TEST(ConvertLarge, WrappedProductRoomCoversEveryShorterLength) {
  std::size_t Most = 0;
  for (std::size_t W = 1; W <= 40000; ++W) {
    Most = std::max(Most, BigArith::Detail::MulWrapScratch(W));
    ASSERT_LE(Most, BigArith::Detail::MulWrapRoom(W)) << W << " limbs";
  }
}

class ConvertObjectsTest : public TestSupport::LedgerChecked {};

// Parse, ToString and BigIntWrite of long numbers give GMP's text; the
// largest number a record holds is read, and one digit more is too large.
TEST_F(ConvertObjectsTest, ParseToStringAndWriteOfLongNumbers) {
  std::mt19937_64 Rng(31);
  for (std::size_t Len : {L::FromDecimalLargeFrom - 1, L::FromDecimalLargeFrom, std::size_t{5000},
                          std::size_t{65537}, std::size_t{157000}}) {
    const std::string S = (Rng() % 2 ? "-" : "") + Digits(Rng, Len, static_cast<int>(Len % 2));
    const BigArith::ParseResult R = BigArith::Parse(S);
    ASSERT_TRUE(R.Ok()) << Len;
    TestSupport::Mpz Want(S);
    TestSupport::Mpz Got;
    TestSupport::ToMpz(Got, R.Value());
    ASSERT_EQ(mpz_cmp(Got, Want), 0) << Len;
    EXPECT_EQ(BigArith::ToString(R.Value()), Want.Dec()) << Len;
    TestSupport::HookCapture Capture;
    R.Value().BigIntWrite(BigArith::Output);
    EXPECT_EQ(Capture.Written(), Want.Dec()) << Len;
  }
  TestSupport::Mpz Max;
  mpz_ui_pow_ui(Max, 65536, 32767);
  mpz_sub_ui(Max, Max, 1);
  const BigArith::ParseResult R = BigArith::Parse(Max.Dec());
  ASSERT_TRUE(R.Ok());
  EXPECT_EQ(BigArith::ToString(R.Value()), Max.Dec());
  mpz_add_ui(Max, Max, 1);
  EXPECT_FALSE(BigArith::Parse(Max.Dec()).Ok());
}

}  // namespace
