// Library benchmarks, each row beside its GMP twin in the same run; the
// ratios are printed at the end. Inputs are fixed and seeded, and every row
// checks its result against GMP once before it is timed.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bigarith/bigarith.h"
#include "bigarith/cxx.h"
#include "biggcd/biggcd.h"
#include "inputs.h"
#include "support/collect.h"
#include "support/gmp.h"

namespace {

using BigArith::BigInt;
using namespace BenchInputs;

// --- helpers --------------------------------------------------------------

using TestSupport::Dec;
using TestSupport::Text;
using TestSupport::Written;

void Silent(BigArith::TextStream&, const BigArith::ShortString&) {}

void Verify(bool Ok, const char* What) {
  if (!Ok) {
    std::fprintf(stderr, "benchmark result differs from GMP: %s\n", What);
    std::exit(1);
  }
}

// --- GCD ------------------------------------------------------------------

void GcdRows(const std::string& Name, const Pair& P, bool FromText) {
  auto Setup = [P, FromText](BigInt& A, BigInt& B) {
    if (FromText) {
      A.AssignString(P.A);
      B.AssignString(P.B);
    } else {
      mpz_t Z;
      mpz_init_set_str(Z, P.A.c_str(), 10);
      TestSupport::FromMpz(A, Z);
      mpz_set_str(Z, P.B.c_str(), 10);
      TestSupport::FromMpz(B, Z);
      mpz_clear(Z);
    }
  };
  benchmark::RegisterBenchmark((Name + ":BigIntGCD").c_str(), [P, Setup](benchmark::State& S) {
    BigInt A, B, D;
    Setup(A, B);
    mpz_t X, Y, G;
    mpz_inits(X, Y, G, nullptr);
    mpz_set_str(X, P.A.c_str(), 10);
    mpz_set_str(Y, P.B.c_str(), 10);
    mpz_gcd(G, X, Y);
    BigGCD::BigIntGCD(D, A, B);
    mpz_t Got;
    mpz_init(Got);
    TestSupport::ToMpz(Got, D);
    Verify(mpz_cmp(Got, G) == 0, "BigIntGCD");
    mpz_clears(X, Y, G, Got, nullptr);
    for (auto _ : S) {
      BigGCD::BigIntGCD(D, A, B);
      benchmark::DoNotOptimize(D.Number);
    }
  });
  benchmark::RegisterBenchmark((Name + ":mpz_gcd").c_str(), [P](benchmark::State& S) {
    mpz_t X, Y, G;
    mpz_inits(X, Y, G, nullptr);
    mpz_set_str(X, P.A.c_str(), 10);
    mpz_set_str(Y, P.B.c_str(), 10);
    for (auto _ : S) {
      mpz_gcd(G, X, Y);
      benchmark::DoNotOptimize(G);
    }
    mpz_clears(X, Y, G, nullptr);
  });
  benchmark::RegisterBenchmark((Name + ":mpz_tdiv_r Euclid").c_str(), [P](benchmark::State& S) {
    mpz_t X, Y, G, Check;
    mpz_inits(X, Y, G, Check, nullptr);
    mpz_set_str(X, P.A.c_str(), 10);
    mpz_set_str(Y, P.B.c_str(), 10);
    MpzEuclid(G, X, Y);
    mpz_gcd(Check, X, Y);
    Verify(mpz_cmp(G, Check) == 0, "Euclid on mpz_tdiv_r");
    for (auto _ : S) {
      MpzEuclid(G, X, Y);
      benchmark::DoNotOptimize(G);
    }
    mpz_clears(X, Y, G, Check, nullptr);
  });
}

// --- text -----------------------------------------------------------------

void SetStrPeer(const std::string& Case, const std::string& Text) {
  benchmark::RegisterBenchmark((Case + ":mpz_set_str").c_str(), [Text](benchmark::State& S) {
    mpz_t Z;
    mpz_init(Z);
    for (auto _ : S) {
      mpz_set_str(Z, Text.c_str(), 10);
      benchmark::DoNotOptimize(Z);
    }
    mpz_clear(Z);
  });
}

void GetStrPeer(const std::string& Case, const std::string& Text) {
  benchmark::RegisterBenchmark((Case + ":mpz_get_str").c_str(), [Text](benchmark::State& S) {
    mpz_t Z;
    mpz_init_set_str(Z, Text.c_str(), 10);
    char Buf[300];
    for (auto _ : S) {
      mpz_get_str(Buf, 10, Z);
      benchmark::DoNotOptimize(Buf);
    }
    mpz_clear(Z);
  });
}

void TextRows() {
  const Pair P = RandomPair(255, 31);
  benchmark::RegisterBenchmark("Parse 255 digits:AssignString", [P](benchmark::State& S) {
    BigInt A;
    A.AssignString(P.A);
    mpz_t Z, Got;
    mpz_init_set_str(Z, P.A.c_str(), 10);
    mpz_init(Got);
    TestSupport::ToMpz(Got, A);
    Verify(mpz_cmp(Got, Z) == 0, "AssignString");
    mpz_clears(Z, Got, nullptr);
    for (auto _ : S) {
      A.AssignString(P.A);
      benchmark::DoNotOptimize(A.Number);
    }
  });
  SetStrPeer("Parse 255 digits", P.A);
  benchmark::RegisterBenchmark("Write 255 digits:BigIntWrite", [P](benchmark::State& S) {
    BigInt A;
    A.AssignString(P.A);
    Verify(Text(A) == TestSupport::Mpz(P.A).Dec(), "BigIntWrite");
    Written.reserve(512);
    for (auto _ : S) {
      Written.clear();
      A.BigIntWrite(BigArith::Output);
      benchmark::DoNotOptimize(Written.data());
    }
  });
  GetStrPeer("Write 255 digits", P.A);

  // The C++ face, beside the same peers.
  benchmark::RegisterBenchmark("Parse() 255 digits:Parse", [P](benchmark::State& S) {
    BigArith::ParseResult R = BigArith::Parse(P.A);
    TestSupport::Mpz Got;
    TestSupport::ToMpz(Got, R.Value());
    Verify(mpz_cmp(Got, TestSupport::Mpz(P.A)) == 0, "Parse");
    for (auto _ : S) {
      BigArith::ParseResult Again = BigArith::Parse(P.A);
      benchmark::DoNotOptimize(Again.Value().Number);
    }
  });
  SetStrPeer("Parse() 255 digits", P.A);
  benchmark::RegisterBenchmark("ToString() 255 digits:ToString", [P](benchmark::State& S) {
    BigInt A;
    A.AssignString(P.A);
    Verify(BigArith::ToString(A) == TestSupport::Mpz(P.A).Dec(), "ToString");
    for (auto _ : S) {
      std::string T = BigArith::ToString(A);
      benchmark::DoNotOptimize(T.data());
    }
  });
  GetStrPeer("ToString() 255 digits", P.A);
}

// --- division -------------------------------------------------------------

void DivideRows() {
  std::mt19937_64 Rng(47);
  const std::string A = RandomDigits(Rng, 255), B = RandomDigits(Rng, 128);
  benchmark::RegisterBenchmark("Divide 255 by 128 digits:Divide", [A, B](benchmark::State& S) {
    BigInt X, Y, Q, R;
    X.AssignString(A);
    Y.AssignString(B);
    BigArith::Divide(Q, X, Y, R);
    mpz_t MX, MY, MQ, MR;
    mpz_inits(MX, MY, MQ, MR, nullptr);
    mpz_set_str(MX, A.c_str(), 10);
    mpz_set_str(MY, B.c_str(), 10);
    mpz_tdiv_qr(MQ, MR, MX, MY);
    Verify(Text(Q) == Dec(MQ) && Text(R) == Dec(MR), "Divide");
    mpz_clears(MX, MY, MQ, MR, nullptr);
    for (auto _ : S) {
      BigArith::Divide(Q, X, Y, R);
      benchmark::DoNotOptimize(Q.Number);
    }
  });
  benchmark::RegisterBenchmark("Divide 255 by 128 digits:mpz_tdiv_qr", [A, B](benchmark::State& S) {
    mpz_t MX, MY, MQ, MR;
    mpz_inits(MX, MY, MQ, MR, nullptr);
    mpz_set_str(MX, A.c_str(), 10);
    mpz_set_str(MY, B.c_str(), 10);
    for (auto _ : S) {
      mpz_tdiv_qr(MQ, MR, MX, MY);
      benchmark::DoNotOptimize(MQ);
    }
    mpz_clears(MX, MY, MQ, MR, nullptr);
  });
}

// --- the library side of one console run ----------------------------------

void ConsoleRows() {
  const Pair P = RandomPair(255, 53);
  benchmark::RegisterBenchmark("Console run 255 digits:BigArith", [P](benchmark::State& S) {
    mpz_t X, Y, G;
    mpz_inits(X, Y, G, nullptr);
    mpz_set_str(X, P.A.c_str(), 10);
    mpz_set_str(Y, P.B.c_str(), 10);
    mpz_gcd(G, X, Y);
    const std::string Expected = P.A + P.B + Dec(G);
    mpz_clears(X, Y, G, nullptr);
    Written.reserve(1024);
    bool Checked = false;
    for (auto _ : S) {
      BigInt A, B, D;
      A.AssignString(P.A);
      B.AssignString(P.B);
      BigGCD::BigIntGCD(D, A, B);
      Written.clear();
      A.BigIntWrite(BigArith::Output);
      B.BigIntWrite(BigArith::Output);
      D.BigIntWrite(BigArith::Output);
      if (!Checked) {
        Verify(Written == Expected, "console run");
        Checked = true;
      }
      benchmark::DoNotOptimize(Written.data());
    }
  });
  benchmark::RegisterBenchmark("Console run 255 digits:GMP", [P](benchmark::State& S) {
    char Buf[3][300];
    for (auto _ : S) {
      mpz_t X, Y, G;
      mpz_inits(X, Y, G, nullptr);
      mpz_set_str(X, P.A.c_str(), 10);
      mpz_set_str(Y, P.B.c_str(), 10);
      mpz_gcd(G, X, Y);
      mpz_get_str(Buf[0], 10, X);
      mpz_get_str(Buf[1], 10, Y);
      mpz_get_str(Buf[2], 10, G);
      benchmark::DoNotOptimize(Buf);
      mpz_clears(X, Y, G, nullptr);
    }
  });
}

// --- report: every row, then each BigArith row's ratio to its GMP twins ----

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& Runs) override {
    ConsoleReporter::ReportRuns(Runs);
    for (const Run& R : Runs) {
      if (R.run_type != Run::RT_Iteration || R.error_occurred) continue;
      const std::string Name = R.benchmark_name();
      const std::size_t Colon = Name.find(':');
      if (Colon == std::string::npos) continue;
      Rows_[Name.substr(0, Colon)].push_back({Name.substr(Colon + 1), R.GetAdjustedRealTime()});
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // Time goals (ours / peer at most); the instruction goals are in
    // bench/instructions.
    const std::map<std::string, double> Goals = {{"GCD 255 digits/mpz_tdiv_r Euclid", 0.9}};
    std::printf("\n%-34s %-22s %12s %9s %6s\n", "case", "peer", "peer time", "ours/peer", "goal");
    for (const auto& [Case, Impls] : Rows_) {
      if (Impls.empty()) continue;
      const auto& Ours = Impls.front();  // the library's row is registered first
      for (std::size_t I = 1; I < Impls.size(); ++I) {
        const double Ratio = Ours.second / Impls[I].second;
        const auto Goal = Goals.find(Case + "/" + Impls[I].first);
        std::printf("%-34s %-22s %12.1f %9.2f", Case.c_str(), Impls[I].first.c_str(),
                    Impls[I].second, Ratio);
        if (Goal != Goals.end()) {
          std::printf(" %6.2f %s", Goal->second, Ratio <= Goal->second ? "met" : "MISSED");
        }
        std::printf("\n");
      }
    }
  }

 private:
  std::map<std::string, std::vector<std::pair<std::string, double>>> Rows_;
};

}  // namespace

int main(int Argc, char** Argv) {
  BigArith::WriteString = TestSupport::CollectWrite;
  BigArith::Warning = Silent;
  GcdRows("GCD 20 digits", RandomPair(20, 1), true);
  GcdRows("GCD 80 digits", RandomPair(80, 2), true);
  GcdRows("GCD 255 digits", RandomPair(255, 3), true);
  GcdRows("GCD Fibonacci 255 digits", FibonacciPair(255), true);
  GcdRows("GCD 1000 digits", RandomPair(1000, 4), false);
  GcdRows("GCD 5000 digits", RandomPair(5000, 5), false);
  TextRows();
  DivideRows();
  ConsoleRows();
  benchmark::Initialize(&Argc, Argv);
  RatioReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();
  return 0;
}
