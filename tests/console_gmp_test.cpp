// The console program on long and random numbers, against GMP's results.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/child.h"
#include "support/dialogue.h"
#include "support/gmp.h"
#include "support/numbers.h"

namespace {

using TestSupport::Mpz;
using TestSupport::RunChild;
using namespace TestSupport::Text;

std::string Gcd(const std::string& A, const std::string& B) {
  Mpz X(A), Y(B), D;
  mpz_gcd(D, X, Y);
  return D.Dec();
}

const std::string Nines255(255, '9');
const std::string Big255 = "-" + std::string(127, '3') + std::string(127, '6');
const std::string Ones300(300, '1');

struct LongCase {
  const char* Name;
  std::string Input;
  std::string Output;
};

void PrintTo(const LongCase& C, std::ostream* Os) {
  *Os << C.Name;
}

class ConsoleLongTest : public ::testing::TestWithParam<LongCase> {};

TEST_P(ConsoleLongTest, OutputAndStatus) {
  const TestSupport::ChildResult R = RunChild(GCD_PROGRAM, GetParam().Input);
  EXPECT_EQ(R.Out, GetParam().Output);
  EXPECT_EQ(R.Err, "");
  EXPECT_EQ(R.Status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogues, ConsoleLongTest,
    ::testing::Values(
        LongCase{
            "Full255", Nines255 + "\n" + Big255 + "\n",
            Dialogue("", "", "GCD (" + Nines255 + ", " + Big255 + ") = " + Gcd(Nines255, Big255))},
        LongCase{"Token300", Ones300 + "\n18\n",
                 Dialogue("", "",
                          "GCD (" + Ones300.substr(0, 255) + ", " + Ones300.substr(0, 44) +
                              ") = " + Gcd(Ones300.substr(0, 255), Ones300.substr(0, 44)))}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Random pairs of 1 to 255 characters with a planted common factor, both signs.
TEST(ConsoleGmp, RandomPairsEchoAndResultExact) {
  std::mt19937_64 Rng(TestSupport::TestSeed());
  auto Digits = [&](std::size_t N) {
    std::string S(1, static_cast<char>('1' + Rng() % 9));
    while (S.size() < N)
      S += static_cast<char>('0' + Rng() % 10);
    return S;
  };
  for (int K = 0; K < 150; ++K) {
    Mpz G(Digits(1 + Rng() % 120)), X, Y;
    std::string A, B;
    for (std::string* T : {&A, &B}) {
      Mpz F(Digits(1 + Rng() % 130)), P;
      mpz_mul(P, F, G);
      if (Rng() % 2) mpz_neg(P, P);
      *T = P.Dec();
      if (T->size() > 255) {  // keep to the token limit
        *T = T->substr(0, 255);
        if (*T == "-") *T = "-1";
      }
    }
    const TestSupport::ChildResult R = RunChild(GCD_PROGRAM, A + "\n" + B + "\n");
    ASSERT_EQ(R.Out, Dialogue("", "", "GCD (" + A + ", " + B + ") = " + Gcd(A, B)))
        << A << " " << B;
    ASSERT_EQ(R.Status, 0);
  }
}

}  // namespace
