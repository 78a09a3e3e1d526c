// The base-10000 conversion kernels.
#include <gtest/gtest.h>

#include <random>

#include "bigarith/bdnkernels.h"
#include "support/gmp.h"
#include "support/numbers.h"

namespace {

using BigArith::_DoBdn2BigInt;
using BigArith::_DoBigInt2Bdn;
using TestSupport::Words;

// Two wrappers run the kernels on plain word arrays, least significant word first, and check their
// effect on memory as well as the result. ToBdn expects its input used up to zeros, FromBdn
// expects it unchanged, and both look for an overwritten 0xBEEF just past the reported count.
// Fixed tables pin the edge cases, and the random test chains both wrappers so that each value
// must come back as it was.
Words ToBdn(Words A) {
  // A word is below 10000 squared, so n words need at most 2n digits; the extra element keeps a
  // guard even then.
  Words B(2 * A.size() + 1, 0xBEEF);
  const std::uint16_t Count =
      _DoBigInt2Bdn(A.data(), B.data(), static_cast<std::uint16_t>(A.size()));
  for (std::uint16_t W : A)
    EXPECT_EQ(W, 0) << "input not left all zero";
  // 0xBEEF is 48879, above 9999, so no valid digit can pass for the guard.
  EXPECT_EQ(B[Count], 0xBEEF) << "wrote past the digits it reported";
  B.resize(Count);
  return B;
}

Words FromBdn(const Words& A) {
  Words Copy = A;
  Words B(A.size() + 1, 0xBEEF);
  const std::uint16_t M =
      _DoBdn2BigInt(Copy.data(), B.data(), static_cast<std::uint16_t>(A.size()));
  EXPECT_EQ(Copy, A) << "digits changed";
  EXPECT_EQ(B[M], 0xBEEF) << "wrote past the words it reported";
  B.resize(M);
  return B;
}

TEST(BdnKernels, ToBdnCases) {
  struct Case {
    Words Magnitude, Digits;
  };
  for (const Case& C : {Case{{65535}, {5535, 6}}, Case{{0, 1}, {5536, 6}}, Case{{9999}, {9999}},
                        Case{{10000}, {0, 1}}, Case{{}, {}}, Case{{1}, {1}},
                        // 10^12 = 0xE8D4A51000: words 0x1000, 0xD4A5, 0xE8
                        Case{{0x1000, 0xD4A5, 0xE8}, {0, 0, 0, 1}}}) {
    EXPECT_EQ(ToBdn(C.Magnitude), C.Digits);
  }
}

TEST(BdnKernels, ToBinaryCases) {
  struct Case {
    Words Digits, Magnitude;
  };
  // Zero digits at the top must not count: {7, 0, 0} gives one word. 99999999 is 0x5F5E0FF, hence
  // 0xE0FF below 0x5F5.
  for (const Case& C :
       {Case{{0, 0, 0}, {}}, Case{{5536, 6}, {0, 1}}, Case{{7, 0, 0}, {7}}, Case{{}, {}},
        Case{{9999, 9999}, {0xE0FF, 0x5F5}}, Case{{0, 0, 0, 1}, {0x1000, 0xD4A5, 0xE8}}}) {
    EXPECT_EQ(FromBdn(C.Digits), C.Magnitude);
  }
}

TEST(BdnKernels, AllZeroDigitsLeaveTheTargetUntouched) {
  Words A{0, 0};
  Words B{1, 2, 3};
  EXPECT_EQ(_DoBdn2BigInt(A.data(), B.data(), 2), 0);
  EXPECT_EQ(B, (Words{1, 2, 3}));
}

// Random magnitudes of every length to 60 words and a few long ones, both
// ways, with the digits checked against GMP's decimal text.
TEST(BdnKernels, RoundTripMatchesGmp) {
  std::mt19937_64 Rng(TestSupport::TestSeed());
  std::vector<std::size_t> Lengths;
  for (std::size_t L = 1; L <= 60; ++L)
    for (int K = 0; K < 20; ++K)
      Lengths.push_back(L);
  // Twice 32767 is 65534, so even the upper bound on the digits fits the 16-bit count.
  for (std::size_t L : {1000u, 5000u, 32767u})
    Lengths.push_back(L);
  for (std::size_t L : Lengths) {
    const Words W = TestSupport::RandomWords(Rng, L);
    const Words Digits = ToBdn(W);
    TestSupport::Mpz Z;
    TestSupport::ToMpz(Z, 1, W);
    std::string Expected = Z.Dec();
    std::string Got = std::to_string(Digits.back());
    // Digits below the top one need their leading zeros: {5, 6} must read 60005, not 65. With a
    // single digit the loop does not run.
    for (std::size_t I = Digits.size() - 1; I-- > 0;) {
      std::string G = std::to_string(Digits[I]);
      Got += std::string(4 - G.size(), '0') + G;
    }
    ASSERT_EQ(Got, Expected) << "length " << L;
    ASSERT_LE(Digits.size(), 2 * L);
    ASSERT_EQ(FromBdn(Digits), W) << "length " << L;
  }
}

}  // namespace
