// Instruction counts: runs one benchmark row's operation, ours or its GMP
// peer, a given number of times with callgrind collecting only around the
// loop. bench/instructions runs it under valgrind and divides.
//
//   bigarith_count ROW IMPL COUNT     IMPL: ours | peer
#include <gmp.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "bigarith/bigarith.h"
#include "bigarith/cxx.h"
#include "biggcd/biggcd.h"
#include "inputs.h"
#include "support/collect.h"

using namespace BenchInputs;
using BigArith::BigInt;

namespace {

struct Row {
  std::function<void(long)> Ours, Peer;
};

Row GcdRow(const Pair& P) {
  return {[P](long K) {
            BigInt A, B, D;
            A.AssignString(P.A);
            B.AssignString(P.B);
            CALLGRIND_TOGGLE_COLLECT;
            for (long I = 0; I < K; ++I)
              BigGCD::BigIntGCD(D, A, B);
            CALLGRIND_TOGGLE_COLLECT;
          },
          [P](long K) {
            TestSupport::Mpz A(P.A), B(P.B), D;
            CALLGRIND_TOGGLE_COLLECT;
            for (long I = 0; I < K; ++I)
              MpzEuclid(D, A, B);
            CALLGRIND_TOGGLE_COLLECT;
          }};
}

// Numbers beyond what a short string holds come in through their words.
Row LongGcdRow(const Pair& P) {
  Row R = GcdRow(P);
  R.Ours = [P](long K) {
    BigInt A, B, D;
    TestSupport::FromMpz(A, TestSupport::Mpz(P.A));
    TestSupport::FromMpz(B, TestSupport::Mpz(P.B));
    CALLGRIND_TOGGLE_COLLECT;
    for (long I = 0; I < K; ++I)
      BigGCD::BigIntGCD(D, A, B);
    CALLGRIND_TOGGLE_COLLECT;
  };
  return R;
}

std::map<std::string, Row> Rows() {
  std::map<std::string, Row> R;
  R["gcd20"] = GcdRow(RandomPair(20, 1));
  R["gcd80"] = GcdRow(RandomPair(80, 2));
  R["gcd255"] = GcdRow(RandomPair(255, 3));
  R["gcdfib255"] = GcdRow(FibonacciPair(255));
  R["gcd1000"] = LongGcdRow(RandomPair(1000, 4));
  R["gcd5000"] = LongGcdRow(RandomPair(5000, 5));
  const std::string Text = RandomPair(255, 31).A;
  R["parse255"] = {[Text](long K) {
                     BigInt A;
                     CALLGRIND_TOGGLE_COLLECT;
                     for (long I = 0; I < K; ++I)
                       A.AssignString(Text);
                     CALLGRIND_TOGGLE_COLLECT;
                   },
                   [Text](long K) {
                     TestSupport::Mpz Z;
                     CALLGRIND_TOGGLE_COLLECT;
                     for (long I = 0; I < K; ++I)
                       mpz_set_str(Z, Text.c_str(), 10);
                     CALLGRIND_TOGGLE_COLLECT;
                   }};
  R["write255"] = {[Text](long K) {
                     BigInt A;
                     A.AssignString(Text);
                     BigArith::WriteString = TestSupport::CollectWrite;
                     TestSupport::Written.reserve(512);
                     CALLGRIND_TOGGLE_COLLECT;
                     for (long I = 0; I < K; ++I) {
                       TestSupport::Written.clear();
                       A.BigIntWrite(BigArith::Output);
                     }
                     CALLGRIND_TOGGLE_COLLECT;
                   },
                   [Text](long K) {
                     TestSupport::Mpz Z(Text);
                     char Buf[300];
                     CALLGRIND_TOGGLE_COLLECT;
                     for (long I = 0; I < K; ++I)
                       mpz_get_str(Buf, 10, Z);
                     CALLGRIND_TOGGLE_COLLECT;
                   }};
  R["cxxparse255"] = {[Text](long K) {
                        CALLGRIND_TOGGLE_COLLECT;
                        for (long I = 0; I < K; ++I)
                          (void)BigArith::Parse(Text);
                        CALLGRIND_TOGGLE_COLLECT;
                      },
                      R["parse255"].Peer};
  R["tostring255"] = {[Text](long K) {
                        BigInt A;
                        A.AssignString(Text);
                        CALLGRIND_TOGGLE_COLLECT;
                        for (long I = 0; I < K; ++I)
                          (void)BigArith::ToString(A);
                        CALLGRIND_TOGGLE_COLLECT;
                      },
                      R["write255"].Peer};
  std::mt19937_64 Rng(47);
  const std::string A = RandomDigits(Rng, 255), B = RandomDigits(Rng, 128);
  R["divide255by128"] = {[A, B](long K) {
                           BigInt X, Y, Q, Rm;
                           X.AssignString(A);
                           Y.AssignString(B);
                           CALLGRIND_TOGGLE_COLLECT;
                           for (long I = 0; I < K; ++I)
                             BigArith::Divide(Q, X, Y, Rm);
                           CALLGRIND_TOGGLE_COLLECT;
                         },
                         [A, B](long K) {
                           TestSupport::Mpz X(A), Y(B), Q, Rm;
                           CALLGRIND_TOGGLE_COLLECT;
                           for (long I = 0; I < K; ++I)
                             mpz_tdiv_qr(Q, Rm, X, Y);
                           CALLGRIND_TOGGLE_COLLECT;
                         }};
  return R;
}

}  // namespace

int main(int Argc, char** Argv) {
  const std::map<std::string, Row> All = Rows();
  if (Argc != 4 || All.count(Argv[1]) == 0 ||
      (std::strcmp(Argv[2], "ours") != 0 && std::strcmp(Argv[2], "peer") != 0)) {
    std::fprintf(stderr, "usage: bigarith_count ROW ours|peer COUNT; rows:");
    for (const auto& [Name, R] : All)
      std::fprintf(stderr, " %s", Name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  const Row& R = All.at(Argv[1]);
  const long K = std::atol(Argv[3]);
  (std::strcmp(Argv[2], "ours") == 0 ? R.Ours : R.Peer)(K);
  return 0;
}
