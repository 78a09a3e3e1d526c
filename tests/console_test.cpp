// The console program, run as a child process: its dialogue byte for byte.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/child.h"
#include "support/gmp.h"

namespace {

using TestSupport::Mpz;
using TestSupport::RunChild;

const std::string Banner = "Big Int Greatest Common Divisor\r\n";
const std::string First = "Input the first  number... ";
const std::string Second = "Input the second number... ";
const std::string Empty = "Empty string. Treating as zero.\r\n";
const std::string SignOnly = "Error in string. Treating as zero.\r\n";
const std::string BadGroup = "Error has occured in reading a string as a BigInt\r\n";

std::string Dialogue(const std::string& Warn1, const std::string& Warn2,
                     const std::string& Result) {
  return Banner + First + Warn1 + Second + Warn2 + Result;
}

std::string Gcd(const std::string& A, const std::string& B) {
  Mpz X(A), Y(B), D;
  mpz_gcd(D, X, Y);
  return D.Dec();
}

const std::string Nines255(255, '9');
const std::string Big255 = "-" + std::string(127, '3') + std::string(127, '6');
const std::string Ones300(300, '1');

struct DialogueCase {
  const char* Name;
  std::string Input;
  std::string Output;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DialogueCase& C, std::ostream* Os) {
  *Os << C.Name;
}

class ConsoleTest : public ::testing::TestWithParam<DialogueCase> {};

TEST_P(ConsoleTest, OutputAndStatus) {
  const TestSupport::ChildResult R = RunChild(GCD_PROGRAM, GetParam().Input);
  EXPECT_EQ(R.Out, GetParam().Output);
  EXPECT_EQ(R.Err, "");
  EXPECT_EQ(R.Status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogues, ConsoleTest,
    ::testing::Values(
        DialogueCase{"TwoLines", "-12\n18\n", Dialogue("", "", "GCD (-12, 18) = 6")},
        DialogueCase{"OneLine", "-12 18\n", Dialogue("", "", "GCD (-12, 18) = 6")},
        DialogueCase{"EmptyInput", "", Dialogue(Empty, Empty, "GCD (0, 0) = 0")},
        DialogueCase{"ZeroAndNegative", "0\n-7\n", Dialogue("", "", "GCD (0, -7) = 7")},
        DialogueCase{"EchoAsParsed", "+0012\n18\n", Dialogue("", "", "GCD (12, 18) = 6")},
        DialogueCase{"MinusZero", "-0 -0000\n", Dialogue("", "", "GCD (0, 0) = 0")},
        DialogueCase{
            "Full255", Nines255 + "\n" + Big255 + "\n",
            Dialogue("", "", "GCD (" + Nines255 + ", " + Big255 + ") = " + Gcd(Nines255, Big255))},
        DialogueCase{"WarningsBetweenPrompts", "12a45\n-\n",
                     Dialogue(BadGroup, SignOnly, "GCD (10002, 0) = 10002")},
        DialogueCase{"OneNumberThenEnd", "15\n", Dialogue("", Empty, "GCD (15, 0) = 15")},
        DialogueCase{"CrLf", "-12\r\n18\r\n", Dialogue("", "", "GCD (-12, 18) = 6")},
        DialogueCase{"Token300", Ones300 + "\n18\n",
                     Dialogue("", "",
                              "GCD (" + Ones300.substr(0, 255) + ", " + Ones300.substr(0, 44) +
                                  ") = " + Gcd(Ones300.substr(0, 255), Ones300.substr(0, 44)))},
        DialogueCase{"NoFinalLineEnd", "-12\n18", Dialogue("", "", "GCD (-12, 18) = 6")},
        DialogueCase{"TabsAndCrOnly", "\t-12\r\t18\r", Dialogue("", "", "GCD (-12, 18) = 6")},
        DialogueCase{"Hex", "$FF 1-$FF\n", Dialogue("", BadGroup, "GCD (255, 10001) = 1")},
        DialogueCase{"ExtraTokensIgnored", "4 6 8 10\n", Dialogue("", "", "GCD (4, 6) = 2")}),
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
