// Threads: N threads each taking gcds of 255-digit numbers of their own,
// beside the same on GMP's Euclid loop, and the cost of copying a number
// (a share taken and let go) beside a std::shared_ptr copy. Ends with each
// row's throughput at N threads over its throughput at one.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bigarith/bigarith.h"
#include "bigarith/cxx.h"
#include "biggcd/biggcd.h"
#include "inputs.h"
#include "support/gmp.h"

namespace {

using BigArith::BigInt;
using namespace BenchInputs;

constexpr int PairsPerThread = 16;

// The pairs of thread T: its own, never another thread's.
std::vector<Pair> PairsOf(int T) {
  std::vector<Pair> P;
  for (int I = 0; I < PairsPerThread; ++I)
    P.push_back(RandomPair(255, 1000 + 100 * T + I));
  return P;
}

void GcdOnThreads(benchmark::State& S) {
  std::vector<BigInt> A(PairsPerThread), B(PairsPerThread);
  const std::vector<Pair> P = PairsOf(S.thread_index());
  for (int I = 0; I < PairsPerThread; ++I) {
    A[I] = BigArith::Parse(P[I].A).Value();
    B[I] = BigArith::Parse(P[I].B).Value();
    TestSupport::Mpz X(P[I].A), Y(P[I].B), G;
    mpz_gcd(G, X, Y);
    BigInt D;
    BigGCD::BigIntGCD(D, A[I], B[I]);
    if (BigArith::ToString(D) != G.Dec()) S.SkipWithError("BigIntGCD differs from mpz_gcd");
  }
  BigInt D;
  int I = 0;
  for (auto _ : S) {
    BigGCD::BigIntGCD(D, A[I], B[I]);
    benchmark::DoNotOptimize(D.Number);
    I = (I + 1) % PairsPerThread;
  }
  S.SetItemsProcessed(S.iterations());
}

void EuclidOnThreads(benchmark::State& S) {
  std::deque<TestSupport::Mpz> A, B;  // neither copied nor moved
  for (const Pair& P : PairsOf(S.thread_index())) {
    A.emplace_back(P.A);
    B.emplace_back(P.B);
  }
  TestSupport::Mpz D;
  int I = 0;
  for (auto _ : S) {
    MpzEuclid(D, A[I], B[I]);
    benchmark::DoNotOptimize(D);
    I = (I + 1) % PairsPerThread;
  }
  S.SetItemsProcessed(S.iterations());
}

// A copy of a number held by nobody else, released at once: one share taken
// and let go.
void CopyNumber(benchmark::State& S) {
  std::vector<BigInt> X;
  std::mt19937_64 Rng(7);
  for (int I = 0; I < 64; ++I)
    X.push_back(BigArith::Parse(RandomDigits(Rng, 1 + I * 4)).Value());
  std::size_t I = 0;
  for (auto _ : S) {
    BigInt Y = X[I];
    benchmark::DoNotOptimize(Y.Number);
    I = (I + 1) % X.size();
  }
  S.SetItemsProcessed(S.iterations());
}

void CopySharedPtr(benchmark::State& S) {
  std::vector<std::shared_ptr<int>> X;
  for (int I = 0; I < 64; ++I)
    X.push_back(std::make_shared<int>(I));
  std::size_t I = 0;
  for (auto _ : S) {
    std::shared_ptr<int> Y = X[I];
    benchmark::DoNotOptimize(Y.get());
    I = (I + 1) % X.size();
  }
  S.SetItemsProcessed(S.iterations());
}

// Copies of one number read by every thread: its count is shared by all.
const BigInt& OneShared() {
  static const BigInt X = BigArith::Parse(std::string(255, '7')).Value();
  return X;
}

void CopyOneSharedNumber(benchmark::State& S) {
  const BigInt& X = OneShared();
  for (auto _ : S) {
    BigInt Y = X;
    benchmark::DoNotOptimize(Y.Number);
  }
  S.SetItemsProcessed(S.iterations());
}

// Prints each row's items per second at N threads over the row's at one.
// (Run with --benchmark_repetitions=5 or so on a shared machine: the medians.)
class ScalingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& Runs) override {
    ConsoleReporter::ReportRuns(Runs);
    // One run's rate, or with --benchmark_repetitions the median's.
    for (const Run& R : Runs) {
      if (R.error_occurred) continue;
      const bool Median = R.run_type == Run::RT_Aggregate && R.aggregate_name == "median";
      if (R.run_type != Run::RT_Iteration && !Median) continue;
      const auto Items = R.counters.find("items_per_second");
      if (Items == R.counters.end()) continue;
      Rates_[R.run_name.function_name][static_cast<int>(R.threads)] = Items->second.value;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-22s %8s %14s %16s\n", "row", "threads", "items/s", "over 1 thread");
    for (const auto& [Name, ByThreads] : Rates_) {
      const auto One = ByThreads.find(1);
      for (const auto& [N, Rate] : ByThreads) {
        std::printf("%-22s %8d %14.0f", Name.c_str(), N, Rate);
        if (One != ByThreads.end())
          std::printf(" %8.2f (%.2f N)", Rate / One->second, Rate / One->second / N);
        std::printf("\n");
      }
    }
  }

 private:
  std::map<std::string, std::map<int, double>> Rates_;
};

void Threaded(benchmark::internal::Benchmark* B) {
  const int Cores = static_cast<int>(std::thread::hardware_concurrency());
  for (int N = 1; N < Cores; N *= 2)
    B->Threads(N);
  B->Threads(Cores > 0 ? Cores : 1);
  B->UseRealTime();
}

}  // namespace

BENCHMARK(GcdOnThreads)->Apply(Threaded);
BENCHMARK(EuclidOnThreads)->Apply(Threaded);
BENCHMARK(CopyNumber);
BENCHMARK(CopySharedPtr);
BENCHMARK(CopyOneSharedNumber)->Apply(Threaded);

int main(int Argc, char** Argv) {
  benchmark::Initialize(&Argc, Argv);
  ScalingReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();
  return 0;
}
