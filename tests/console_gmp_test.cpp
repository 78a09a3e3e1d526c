// The console program on long and random numbers, against GMP's results.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/child.h"
#include "support/dialogue.h"
#include "support/dialogue_test.h"
#include "support/gmp.h"
#include "support/numbers.h"
#include "support/reference.h"

namespace {

using TestSupport::ConsoleTest;
using TestSupport::Mpz;
using TestSupport::RunChild;
using namespace TestSupport::Console;

std::string Gcd(const std::string& A, const std::string& B) {
  Mpz X(A), Y(B), D;
  mpz_gcd(D, X, Y);
  return D.Dec();
}

const std::string Nines255(255, '9');
const std::string Big255 = "-" + std::string(127, '3') + std::string(127, '6');
const std::string Ones300(300, '1');

INSTANTIATE_TEST_SUITE_P(
    LongDialogues, ConsoleTest,
    ::testing::Values(
        TestSupport::DialogueCase{
            "Full255", Nines255 + "\n" + Big255 + "\n",
            Dialogue("", "", "GCD (" + Nines255 + ", " + Big255 + ") = " + Gcd(Nines255, Big255))},
        TestSupport::DialogueCase{
            "Token300", Ones300 + "\n18\n",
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

// Inputs made of what the token and group rules care about (blanks, signs,
// "$", hexadecimal and other letters, long runs), through the real program,
// against the reference reader: the whole output, warnings included.
TEST(ConsoleGmp, RandomTextMatchesTheReference) {
  std::mt19937_64 Rng(TestSupport::TestSeed());
  const std::string Alphabet = "0123456789     \t\r\n+-$aAfFgz";
  for (int K = 0; K < 300; ++K) {
    std::string Input;
    const std::size_t Len = Rng() % 4 == 0 ? 200 + Rng() % 400 : Rng() % 40;
    for (std::size_t I = 0; I < Len; ++I)
      Input += Alphabet[Rng() % Alphabet.size()];
    const TestSupport::ChildResult R = RunChild(GCD_PROGRAM, Input);
    ASSERT_EQ(R.Out, TestSupport::ReferenceDialogue(Input)) << "input: " << Input;
    ASSERT_EQ(R.Status, 0);
  }
}

}  // namespace
