// ToString and Parse against GMP, for every length up to a few hundred digits
// and at sizes up to the library's limit.
#include <gtest/gtest.h>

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

}  // namespace
