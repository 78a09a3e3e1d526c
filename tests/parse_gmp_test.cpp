// Decimal text into numbers, against GMP.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "bigarith/bigarith.h"
#include "support/capture.h"
#include "support/gmp.h"
#include "support/ledger.h"

namespace {

using BigArith::BigInt;
using TestSupport::HookCapture;

// Sets the library's decimal reader and writer against GMP, on random digits and on texts built
// around groups of four digits. Check reads a text and hands the number to GMP for printing, so a
// reading error can't be hidden by a matching error in the library's writer; ExpectRoundTrip then
// tests that writer separately.
class ParseGmpTest : public TestSupport::LedgerChecked {};

std::string Check(const std::string& Text) {
  HookCapture Capture;
  BigInt X;
  X.AssignString(Text);
  EXPECT_TRUE(Capture.Calls().empty()) << Text;
  TestSupport::Mpz Got;
  TestSupport::ToMpz(Got, X);
  return Got.Dec();
}

// Text read by the library and by GMP gives the same number, and writing it
// back gives GMP's text.
void ExpectRoundTrip(const std::string& Text) {
  TestSupport::Mpz Expected(Text);
  ASSERT_EQ(Check(Text), Expected.Dec()) << Text;
  HookCapture Capture;
  BigInt X;
  X.AssignString(Text);
  X.BigIntWrite(BigArith::Output);
  ASSERT_EQ(Capture.Written(), Expected.Dec()) << Text;
}

TEST_F(ParseGmpTest, RandomValuesOfEveryLength) {
  std::mt19937_64 Rng(TestSupport::TestSeed());
  // 254 digits and a "-" make 255 characters, the longest text tried here.
  for (std::size_t Len = 1; Len <= 254; ++Len) {
    for (int K = 0; K < 8; ++K) {
      std::string T;
      if (K % 2) T += '-';
      for (std::size_t I = 0; I < Len; ++I)
        T += static_cast<char>('0' + Rng() % 10);
      if (T.size() > 255) T.resize(255);
      ExpectRoundTrip(T);
    }
  }
}

TEST_F(ParseGmpTest, RunsOfNinesAndZerosAcrossGroupEdges) {
  for (std::size_t K = 1; K <= 254; ++K) {
    ExpectRoundTrip("1" + std::string(K, '0'));  // 10^k
    ExpectRoundTrip(std::string(K, '9'));        // 10^k - 1
    ExpectRoundTrip("-" + std::string(K, '9'));
    ExpectRoundTrip(std::string(K, '0') + "7");  // leading zeros
  }
  // Powers of 10000 sit on group edges: g = 1 gives 10001, with zeros between its ones, and 9999,
  // a full group.
  for (std::size_t G = 1; 4 * G + 1 <= 255; ++G) {
    ExpectRoundTrip("1" + std::string(4 * G - 1, '0') + "1");  // 10000^g + 1
    ExpectRoundTrip(std::string(4 * G, '9'));                  // 10000^g - 1
  }
}

}  // namespace
