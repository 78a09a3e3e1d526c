// Instruction counts: runs one benchmark row's operation, ours or its GMP
// peer, a given number of times with callgrind collecting only around the
// loop. bench/instructions runs it under valgrind and divides.
//
//   bigarith_count ROW IMPL COUNT     IMPL: ours | peer | gmp (mpz_gcd)
//   bigarith_count --inputs            the benchmarks' inputs, for the Python peers
#include <gmp.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bigarith/bigarith.h"
#include "bigarith/cxx.h"
#include "biggcd/biggcd.h"
#include "inputs.h"
#include "support/collect.h"

using namespace BenchInputs;
using BigArith::BigInt;

namespace {

// Each function takes the call count and does its own set-up before it turns collection on, so
// conversion from decimal text isn't counted. An empty Gmp marks a row without that variant; main
// tests for it, since calling an empty std::function throws.
struct Row {
  std::function<void(long)> Ours, Peer;
  std::function<void(long)> Gmp = nullptr;  // mpz_gcd, for the gcd rows
};

// K calls over the row's pairs in turn, ours on numbers built through GMP
// (beyond a short string's 255 characters), the peers on mpz_t.
Row GcdRow(const Pairs& P) {
  // The returned closure holds P by value because it runs long after GcdRow has returned. Taking
  // the gcd as a function pointer gives MpzEuclid and mpz_gcd the same set-up, loop and call
  // overhead.
  auto OnMpz = [P](void (*Gcd)(mpz_ptr, mpz_srcptr, mpz_srcptr)) {
    return [P, Gcd](long K) {
      std::vector<TestSupport::Mpz> X(2 * P.size());
      for (std::size_t I = 0; I < P.size(); ++I) {
        mpz_set_str(X[2 * I], P[I].A.c_str(), 10);
        mpz_set_str(X[2 * I + 1], P[I].B.c_str(), 10);
      }
      TestSupport::Mpz D;
      // The macro flips the collection state instead of setting it, so collection must be off on
      // entry and each toggle before a loop needs its partner after it.
      CALLGRIND_TOGGLE_COLLECT;
      for (long I = 0; I < K; ++I) {
        // With 64 pairs, call 65 takes pair 1, at X[2] and X[3]. A count that is a multiple of the
        // number of pairs weighs them equally; a smaller one never reaches the last pairs.
        const std::size_t J = 2 * (static_cast<std::size_t>(I) % P.size());
        Gcd(D, X[J], X[J + 1]);
      }
      CALLGRIND_TOGGLE_COLLECT;
    };
  };
  return {[P](long K) {
            std::vector<BigInt> X(2 * P.size());
            for (std::size_t I = 0; I < P.size(); ++I) {
              TestSupport::FromMpz(X[2 * I], TestSupport::Mpz(P[I].A));
              TestSupport::FromMpz(X[2 * I + 1], TestSupport::Mpz(P[I].B));
            }
            BigInt D;
            CALLGRIND_TOGGLE_COLLECT;
            for (long I = 0; I < K; ++I) {
              const std::size_t J = 2 * (static_cast<std::size_t>(I) % P.size());
              BigGCD::BigIntGCD(D, X[J], X[J + 1]);
            }
            CALLGRIND_TOGGLE_COLLECT;
          },
          OnMpz(MpzEuclid), OnMpz(mpz_gcd)};
}

// Only strings are captured here; numbers are built when main runs the chosen function. The labels
// given to at() must match those in GcdInputs exactly, or it throws.
std::map<std::string, Row> Rows() {
  std::map<std::string, Row> R;
  const auto& G = GcdInputs();
  R["gcd20"] = GcdRow(G.at("GCD 20 digits"));
  R["gcd80"] = GcdRow(G.at("GCD 80 digits"));
  R["gcd255"] = GcdRow(G.at("GCD 255 digits"));
  R["gcdfib255"] = GcdRow(G.at("GCD Fibonacci 255 digits"));
  R["gcd1000"] = GcdRow(G.at("GCD 1000 digits"));
  R["gcd5000"] = GcdRow(G.at("GCD 5000 digits"));
  R["gcd20000"] = GcdRow(G.at("GCD 20000 digits"));
  R["gcd50000"] = GcdRow(G.at("GCD 50000 digits"));
  R["gcd100000"] = GcdRow(G.at("GCD 100000 digits"));
  // TextInputs also starts from seed 31 and draws 255 digits first, so this is the first of the
  // texts printed by --inputs.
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
                     // The hook is global and stays set afterwards, which does no harm as main
                     // runs just one function per process.
                     BigArith::WriteString = TestSupport::CollectWrite;
                     // Room is reserved before collection starts, to keep buffer growth out of the
                     // counted loop.
                     TestSupport::Written.reserve(512);
                     CALLGRIND_TOGGLE_COLLECT;
                     for (long I = 0; I < K; ++I) {
                       // Without this the texts of successive calls would pile up and outgrow the
                       // reserved room.
                       TestSupport::Written.clear();
                       A.BigIntWrite(BigArith::Output);
                     }
                     CALLGRIND_TOGGLE_COLLECT;
                   },
                   [Text](long K) {
                     TestSupport::Mpz Z(Text);
                     // Room for 255 digits, a sign and the terminator. Passing a buffer also stops
                     // mpz_get_str from allocating a string for each call.
                     char Buf[300];
                     CALLGRIND_TOGGLE_COLLECT;
                     for (long I = 0; I < K; ++I)
                       mpz_get_str(Buf, 10, Z);
                     CALLGRIND_TOGGLE_COLLECT;
                   }};
  // The same write with a hook that drops the text, so the difference from write255 is the cost of
  // collecting it. The peer is copied from write255, which must be filled in earlier: operator[]
  // would otherwise quietly yield an empty function.
  R["write255silent"] = {[Text](long K) {
                           BigInt A;
                           A.AssignString(Text);
                           BigArith::WriteString = [](BigArith::TextStream&,
                                                      const BigArith::ShortString&) {};
                           CALLGRIND_TOGGLE_COLLECT;
                           for (long I = 0; I < K; ++I)
                             A.BigIntWrite(BigArith::Output);
                           CALLGRIND_TOGGLE_COLLECT;
                         },
                         R["write255"].Peer};
  // Each call makes and drops its own result here, while the peer, shared with parse255, keeps
  // writing into one mpz_t.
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
  // Division over its pairs in turn: into the same targets, each call, and
  // into new ones (made and ended around each call, on both sides).
  const Pairs D = DividePairs();
  // Call keeps its own lambda type, so the compiler can inline it in the loop; std::function is
  // crossed once per run, not once per division. The 255-digit dividends just fit a short string,
  // so AssignString serves without the detour through GMP.
  auto OnBigInts = [D](auto Call) {
    return [D, Call](long K) {
      std::vector<BigInt> X(D.size()), Y(D.size());
      for (std::size_t I = 0; I < D.size(); ++I) {
        X[I].AssignString(D[I].A);
        Y[I].AssignString(D[I].B);
      }
      BigInt Q, Rm;
      CALLGRIND_TOGGLE_COLLECT;
      // With 16 pairs, call 17 divides pair 1 again.
      for (long I = 0; I < K; ++I)
        Call(Q, X[I % D.size()], Y[I % D.size()], Rm);
      CALLGRIND_TOGGLE_COLLECT;
    };
  };
  // Here the remainder comes second, as in mpz_tdiv_qr, whereas OnBigInts passes it last.
  auto OnMpz = [D](auto Call) {
    return [D, Call](long K) {
      std::vector<TestSupport::Mpz> X(D.size()), Y(D.size());
      for (std::size_t I = 0; I < D.size(); ++I) {
        mpz_set_str(X[I], D[I].A.c_str(), 10);
        mpz_set_str(Y[I], D[I].B.c_str(), 10);
      }
      TestSupport::Mpz Q, Rm;
      CALLGRIND_TOGGLE_COLLECT;
      for (long I = 0; I < K; ++I)
        Call(Q, Rm, X[I % D.size()], Y[I % D.size()]);
      CALLGRIND_TOGGLE_COLLECT;
    };
  };
  // All operands are positive, so how a quotient rounds for negative numbers plays no part in the
  // comparison.
  R["divide255by128"] = {
      OnBigInts([](BigInt& Q, const BigInt& X, const BigInt& Y, BigInt& Rm) {
        BigArith::Divide(Q, X, Y, Rm);
      }),
      OnMpz([](TestSupport::Mpz& Q, TestSupport::Mpz& Rm, const TestSupport::Mpz& X,
               const TestSupport::Mpz& Y) { mpz_tdiv_qr(Q, Rm, X, Y); })};
  // The shared targets passed in are ignored; fresh ones are made and destroyed inside the counted
  // loop.
  R["divide255by128new"] = {OnBigInts([](BigInt&, const BigInt& X, const BigInt& Y, BigInt&) {
                              BigInt Q, Rm;
                              BigArith::Divide(Q, X, Y, Rm);
                            }),
                            OnMpz([](TestSupport::Mpz&, TestSupport::Mpz&,
                                     const TestSupport::Mpz& X, const TestSupport::Mpz& Y) {
                              // A bare mpz_t has no destructor, so both are cleared by hand;
                              // otherwise every call would leak its limbs.
                              mpz_t Q, Rm;
                              mpz_init(Q);
                              mpz_init(Rm);
                              mpz_tdiv_qr(Q, Rm, X, Y);
                              mpz_clear(Q);
                              mpz_clear(Rm);
                            })};
  return R;
}

}  // namespace

int main(int Argc, char** Argv) {
  // Handled before the rows are built. Labels contain spaces, so the bar marks where a label ends
  // and the two numbers begin.
  if (Argc == 2 && std::strcmp(Argv[1], "--inputs") == 0) {
    // The inputs, for the Python peers: "gcd ROW A B" per pair, "text T".
    for (const auto& [Name, P] : GcdInputs())
      for (const Pair& Q : P)
        std::printf("gcd %s|%s %s\n", Name.c_str(), Q.A.c_str(), Q.B.c_str());
    for (const std::string& T : TextInputs())
      std::printf("text %s\n", T.c_str());
    return 0;
  }
  const std::map<std::string, Row> All = Rows();
  // The count is tested first, so Argv[2] is read only when it exists. The test below relies on
  // the same short circuit before it reads Argv[1].
  const bool Impl =
      Argc == 4 && (std::strcmp(Argv[2], "ours") == 0 || std::strcmp(Argv[2], "peer") == 0 ||
                    std::strcmp(Argv[2], "gmp") == 0);
  if (!Impl || All.count(Argv[1]) == 0 ||
      (std::strcmp(Argv[2], "gmp") == 0 && !All.at(Argv[1]).Gmp)) {
    std::fprintf(stderr, "usage: bigarith_count ROW ours|peer|gmp COUNT, or --inputs; rows:");
    for (const auto& [Name, R] : All)
      std::fprintf(stderr, " %s", Name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  const Row& R = All.at(Argv[1]);
  // A count of zero runs the set-up and both toggles around an empty loop. IMPL has been checked
  // by now, so whatever is neither ours nor peer must be gmp, with a function present.
  const long K = std::atol(Argv[3]);
  (std::strcmp(Argv[2], "ours") == 0   ? R.Ours
   : std::strcmp(Argv[2], "peer") == 0 ? R.Peer
                                       : R.Gmp)(K);
  return 0;
}
