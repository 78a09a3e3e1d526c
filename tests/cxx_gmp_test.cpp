// ToString and Parse against GMP, in every base, for every length up to a few
// hundred digits and at sizes up to the library's limit; the conversions to
// built-in integers against GMP's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <random>
#include <string>

#include "bigarith/cxx.h"
#include "support/gmp.h"
#include "support/ledger.h"
#include "support/numbers.h"

namespace {

using TestSupport::Mpz;

class CxxGmpTest : public TestSupport::LedgerChecked {};

void RoundTrip(const std::string& Text) {
  const BigArith::ParseResult R = BigArith::Parse(Text);
  ASSERT_TRUE(R.Ok()) << Text.size() << " characters";
  Mpz Got, Expected(Text[0] == '+' ? Text.substr(1) : Text);
  TestSupport::ToMpz(Got, R.Value());
  ASSERT_EQ(mpz_cmp(Got, Expected), 0) << Text.size() << " characters";
  ASSERT_EQ(BigArith::ToString(R.Value()), Expected.Dec());
}

TEST_F(CxxGmpTest, RoundTripAtEveryLengthUpTo600Digits) {
  std::mt19937_64 Rng(TestSupport::TestSeed());
  for (std::size_t Len = 1; Len <= 600; ++Len) {
    std::string Text(Len, '0');
    for (char& C : Text)
      C = static_cast<char>('0' + Rng() % 10);
    if (Rng() % 2) Text.insert(0, 1, Rng() % 2 ? '-' : '+');
    RoundTrip(Text);
  }
}

TEST_F(CxxGmpTest, RoundTripAtLargeSizesUpToTheLimit) {
  std::mt19937_64 Rng(TestSupport::TestSeed());
  for (std::size_t Words : {1000u, 16383u, 16384u, 32766u, 32767u}) {
    Mpz Z;
    TestSupport::ToMpz(Z, -1, TestSupport::RandomWords(Rng, Words));
    RoundTrip(Z.Dec());
  }
}

std::string MpzText(mpz_srcptr Z, int Base) {
  std::string S(mpz_sizeinbase(Z, Base) + 2, '\0');
  mpz_get_str(S.data(), Base, Z);
  S.resize(std::char_traits<char>::length(S.c_str()));
  return S;
}

// Random magnitudes of every length from 1 to 160 words (with long runs of
// zero and all-one words) and both signs: ToString in each base is
// mpz_get_str's text, and Parse reads it back, and reads mpz_set_str's
// reading of the same text with its letters in random case.
TEST_F(CxxGmpTest, EveryBaseAgreesWithGmp) {
  std::mt19937_64 Rng(TestSupport::TestSeed());
  for (int Base = 2; Base <= 36; ++Base) {
    for (std::size_t Len = 1; Len <= 160; Len += 1 + Len / 16) {
      BigArith::BigInt X;
      TestSupport::SetWords(X, Rng() % 2 ? -1 : 1, TestSupport::RandomWords(Rng, Len));
      Mpz Z;
      TestSupport::ToMpz(Z, X);
      const std::string Text = BigArith::ToString(X, Base);
      ASSERT_EQ(Text, MpzText(Z, Base)) << "base " << Base << ", " << Len << " words";
      std::string Mixed = Text;
      for (char& C : Mixed)
        if (Rng() % 2) C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
      if (Rng() % 4 == 0) Mixed.insert(Mixed[0] == '-' ? 1 : 0, Rng() % 5, '0');
      if (Mixed[0] != '-' && Rng() % 2) Mixed.insert(0, 1, '+');
      const BigArith::ParseResult R = BigArith::Parse(Mixed, Base);
      ASSERT_TRUE(R.Ok()) << Mixed << " base " << Base;
      Mpz Got, Read;
      TestSupport::ToMpz(Got, R.Value());
      ASSERT_EQ(mpz_set_str(Read, Mixed[0] == '+' ? Mixed.c_str() + 1 : Mixed.c_str(), Base), 0);
      ASSERT_EQ(mpz_cmp(Got, Read), 0) << Mixed << " base " << Base;
      ASSERT_TRUE(TestSupport::WellFormed(R.Value()));
    }
  }
}

// Random digit strings of every length up to 300 in a few bases, read by
// both.
TEST_F(CxxGmpTest, RandomDigitsInEveryLengthReadAsGmpReadsThem) {
  std::mt19937_64 Rng(TestSupport::TestSeed() + 1);
  const char* Digits = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (int Base : {2, 3, 7, 8, 16, 31, 36}) {
    for (std::size_t Len = 1; Len <= 300; ++Len) {
      std::string Text(Len, '0');
      for (char& C : Text)
        C = Digits[Rng() % static_cast<unsigned>(Base)];
      const BigArith::ParseResult R = BigArith::Parse(Text, Base);
      ASSERT_TRUE(R.Ok()) << Text;
      Mpz Got, Want;
      TestSupport::ToMpz(Got, R.Value());
      mpz_set_str(Want, Text.c_str(), Base);
      ASSERT_EQ(mpz_cmp(Got, Want), 0) << Text << " base " << Base;
      ASSERT_EQ(BigArith::ToString(R.Value(), Base), MpzText(Want, Base));
    }
  }
}

// At the size limit: the largest magnitude and a random one of the most
// words round-trip; one more (the largest plus one, 2^524272) is too large in
// every base.
TEST_F(CxxGmpTest, EveryBaseAtTheSizeLimit) {
  std::mt19937_64 Rng(TestSupport::TestSeed() + 2);
  Mpz Largest, Beyond;
  mpz_ui_pow_ui(Beyond, 2, BigArith::MaxWords * 16);
  mpz_sub_ui(Largest, Beyond, 1);
  for (int Base : {2, 3, 10, 16, 36}) {
    for (int Which = 0; Which < 2; ++Which) {
      Mpz Z;
      if (Which == 0) {
        mpz_neg(Z, Largest);
      } else {
        TestSupport::ToMpz(Z, 1, TestSupport::RandomWords(Rng, BigArith::MaxWords));
      }
      const std::string Text = MpzText(Z, Base);
      const BigArith::ParseResult R = BigArith::Parse(Text, Base);
      ASSERT_TRUE(R.Ok()) << "base " << Base;
      Mpz Got;
      TestSupport::ToMpz(Got, R.Value());
      ASSERT_EQ(mpz_cmp(Got, Z), 0) << "base " << Base;
      ASSERT_EQ(BigArith::ToString(R.Value(), Base), Text) << "base " << Base;
    }
    const BigArith::ParseResult Over = BigArith::Parse(MpzText(Beyond, Base), Base);
    ASSERT_FALSE(Over.Ok()) << "base " << Base;
    EXPECT_EQ(Over.Error().Kind, BigArith::ParseErrorKind::TooLarge);
  }
}

// ToInteger against GMP's fits and gets, at random sizes around 64 bits.
TEST_F(CxxGmpTest, ToIntegerAgreesWithGmp) {
  std::mt19937_64 Rng(TestSupport::TestSeed() + 3);
  for (int I = 0; I < 3000; ++I) {
    BigArith::BigInt X;
    TestSupport::SetWords(X, Rng() % 2 ? -1 : 1, TestSupport::RandomWords(Rng, 1 + Rng() % 5));
    Mpz Z, Min, Max;
    TestSupport::ToMpz(Z, X);
    mpz_set_str(Min, "-9223372036854775808", 10);
    mpz_set_str(Max, "18446744073709551615", 10);
    const auto S = BigArith::ToInteger<long long>(X);
    const auto U = BigArith::ToInteger<unsigned long long>(X);
    const bool FitsS = mpz_cmp(Z, Min) >= 0 && mpz_sizeinbase(Z, 2) <= 63;
    const bool FitsU = mpz_sgn(Z.get()) >= 0 && mpz_cmp(Z, Max) <= 0;
    ASSERT_EQ(S.has_value(), FitsS || mpz_cmp(Z, Min) == 0) << Z.Dec();
    ASSERT_EQ(U.has_value(), FitsU);
    if (S) {
      ASSERT_EQ(std::to_string(*S), Z.Dec());
    }
    if (U) {
      ASSERT_EQ(std::to_string(*U), Z.Dec());
    }
    const auto I32 = BigArith::ToInteger<int>(X);
    ASSERT_EQ(I32.has_value(), mpz_fits_sint_p(Z) != 0);
    if (I32) {
      ASSERT_EQ(*I32, mpz_get_si(Z));
    }
  }
}

}  // namespace
