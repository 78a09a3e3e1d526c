// Decimal conversion beside GMP: Parse against mpz_set_str and ToString
// against mpz_get_str and GMP's C++ class's get_str at 255, 5,000, 50,000
// and 150,000 digits; and the thresholds of the divide-and-conquer kernels,
// one split (or division by a power) against the quadratic kernel at each
// size. Every row cycles through 16 seeded numbers and checks its first
// result against GMP before it is timed.
//
//   convert_bench [benchmark flags]       the timed rows
//   convert_bench --count ROW IMPL K      ROW's operation K times (IMPL ours
//                                         or gmp) with callgrind collecting
//                                         only around it
#include <benchmark/benchmark.h>
#include <gmp.h>
#include <gmpxx.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bigarith/cxx.h"
#include "bigarith/limbs.h"
#include "bigarith/limbs/powers.h"
#include "support/gmp.h"
#include "verify.h"

namespace {

using BigArith::BigInt;
using BigArith::Limbs::Limb;
using TestSupport::Mpz;

constexpr int Count = 16;

// Count numbers of exactly Digits decimal digits: their text, as GMP holds
// them and as BigInts.
struct Numbers {
  std::vector<std::string> Text;
  std::vector<Mpz> Z;
  std::vector<BigInt> X;
  explicit Numbers(std::size_t Digits) : Text(Count), Z(Count), X(Count) {
    std::mt19937_64 Rng(20261224u + Digits);
    for (int I = 0; I < Count; ++I) {
      std::string& S = Text[I];
      S.resize(Digits);
      for (char& C : S)
        C = static_cast<char>('0' + Rng() % 10);
      S[0] = static_cast<char>('1' + Rng() % 9);
      mpz_set_str(Z[I], S.c_str(), 10);
      X[I] = BigArith::Parse(S).Value();
    }
  }
};

Numbers& NumbersOf(std::size_t Digits) {
  static std::map<std::size_t, Numbers*> Cache;
  Numbers*& P = Cache[Digits];
  if (P == nullptr) P = new Numbers(Digits);
  return *P;
}

const std::size_t Sizes[] = {255, 5000, 50000, 150000};

void CheckSize(std::size_t Digits) {
  Numbers& N = NumbersOf(Digits);
  Mpz Got;
  TestSupport::ToMpz(Got, N.X[0]);
  Verify(mpz_cmp(Got, N.Z[0]) == 0, "Parse" + std::to_string(Digits));
  Verify(BigArith::ToString(N.X[1]) == N.Text[1], "ToString" + std::to_string(Digits));
}

void RegisterRows() {
  for (std::size_t D : Sizes) {
    CheckSize(D);
    const std::string Size = std::to_string(D);
    benchmark::RegisterBenchmark(("Parse" + Size + ":ours").c_str(), [D](benchmark::State& S) {
      Numbers& N = NumbersOf(D);
      int I = 0;
      for (auto _ : S) {
        BigArith::ParseResult R = BigArith::Parse(N.Text[I]);
        benchmark::DoNotOptimize(R.Value().Number);
        I = (I + 1) % Count;
      }
    });
    benchmark::RegisterBenchmark(("Parse" + Size + ":gmp").c_str(), [D](benchmark::State& S) {
      Numbers& N = NumbersOf(D);
      Mpz R;
      int I = 0;
      for (auto _ : S) {
        mpz_set_str(R, N.Text[I].c_str(), 10);
        benchmark::DoNotOptimize(R.get()->_mp_d);
        I = (I + 1) % Count;
      }
    });
    benchmark::RegisterBenchmark(("ToString" + Size + ":ours").c_str(), [D](benchmark::State& S) {
      Numbers& N = NumbersOf(D);
      int I = 0;
      for (auto _ : S) {
        std::string T = BigArith::ToString(N.X[I]);
        benchmark::DoNotOptimize(T.data());
        I = (I + 1) % Count;
      }
    });
    benchmark::RegisterBenchmark(("ToString" + Size + ":gmp").c_str(), [D](benchmark::State& S) {
      Numbers& N = NumbersOf(D);
      std::string T(D + 2, '\0');
      int I = 0;
      for (auto _ : S) {
        mpz_get_str(T.data(), 10, N.Z[I]);
        benchmark::DoNotOptimize(T.data());
        I = (I + 1) % Count;
      }
    });
    // GMP's C++ class, whose get_str gives a std::string as ours does (mpz_get_str
    // above writes into a buffer the caller keeps, and allocates nothing).
    benchmark::RegisterBenchmark(("ToString" + Size + ":gmpxx").c_str(), [D](benchmark::State& S) {
      Numbers& N = NumbersOf(D);
      std::vector<mpz_class> Zxx;
      for (int I = 0; I < Count; ++I)
        Zxx.emplace_back(static_cast<mpz_srcptr>(N.Z[I]));
      int I = 0;
      for (auto _ : S) {
        std::string T = Zxx[I].get_str();
        benchmark::DoNotOptimize(T.data());
        I = (I + 1) % Count;
      }
    });
  }
}

// The thresholds: at each size the quadratic kernel against the
// divide-and-conquer kernel with its threshold just above half the size, so
// that one split (or one division by a power) is taken and the parts go to
// the quadratic kernel. Where the second is faster, one more step pays.
void RegisterThresholds() {
  for (std::size_t Len = 400; Len <= 3200; Len += 200) {
    auto Run = [Len](benchmark::State& S, bool Split) {
      Numbers& N = NumbersOf(Len);
      std::vector<Limb> R(Len / 19 + 2),
          Scratch(BigArith::Detail::FromDecimalScratchWith(Len, Len / 2 + 1));
      int I = 0;
      std::size_t C;
      for (auto _ : S) {
        if (Split) {
          BigArith::Detail::FromDecimalWith(R.data(), N.Text[I], C, Scratch.data(), Len / 2 + 1);
        } else {
          BigArith::Limbs::FromDecimal(R.data(), N.Text[I], C);
        }
        benchmark::DoNotOptimize(R.data());
        I = (I + 1) % Count;
      }
    };
    const std::string At = std::to_string(Len);
    benchmark::RegisterBenchmark(("FromTextAt:" + At + ":horner").c_str(),
                                 [Run](benchmark::State& S) { Run(S, false); });
    benchmark::RegisterBenchmark(("FromTextAt:" + At + ":split").c_str(),
                                 [Run](benchmark::State& S) { Run(S, true); });
  }
  for (std::size_t Limbs = 16; Limbs <= 112; Limbs += 8) {
    auto Run = [Limbs](benchmark::State& S, bool Split) {
      std::mt19937_64 Rng(Limbs);
      std::vector<Limb> A(Limbs * Count), W(Limbs), R(20 * Limbs / 16 + 1),
          Scratch(BigArith::Detail::ToDecimalChunksScratchWith(Limbs, Limbs / 2 + 1));
      for (Limb& L : A)
        L = Rng();
      int I = 0;
      for (auto _ : S) {
        std::copy(A.begin() + I * Limbs, A.begin() + (I + 1) * Limbs, W.begin());
        if (Split) {
          BigArith::Detail::ToDecimalChunksWith(R.data(), W.data(), Limbs, Scratch.data(),
                                                Limbs / 2 + 1);
        } else {
          BigArith::Limbs::ToDecimalChunks(R.data(), W.data(), Limbs);
        }
        benchmark::DoNotOptimize(R.data());
        I = (I + 1) % Count;
      }
    };
    const std::string At = std::to_string(Limbs);
    benchmark::RegisterBenchmark(("ToChunksAt:" + At + ":division").c_str(),
                                 [Run](benchmark::State& S) { Run(S, false); });
    benchmark::RegisterBenchmark(("ToChunksAt:" + At + ":split").c_str(),
                                 [Run](benchmark::State& S) { Run(S, true); });
  }
}

// --count ROW IMPL K, ROW ParseD or ToStringD for D in Sizes.
int CountRow(const std::string& Row, const std::string& Impl, long K) {
  for (std::size_t D : Sizes) {
    const bool Parse = Row == "Parse" + std::to_string(D);
    if (!Parse && Row != "ToString" + std::to_string(D)) continue;
    CheckSize(D);
    Numbers& N = NumbersOf(D);
    Mpz Z;
    std::string T(D + 2, '\0');
    CALLGRIND_TOGGLE_COLLECT;
    for (long I = 0; I < K; ++I) {
      const int P = static_cast<int>(I % Count);
      if (Impl == "ours") {
        if (Parse) {
          benchmark::DoNotOptimize(BigArith::Parse(N.Text[P]).Ok());
        } else {
          benchmark::DoNotOptimize(BigArith::ToString(N.X[P]).size());
        }
      } else if (Parse) {
        mpz_set_str(Z, N.Text[P].c_str(), 10);
      } else {
        mpz_get_str(T.data(), 10, N.Z[P]);
      }
    }
    CALLGRIND_TOGGLE_COLLECT;
    return 0;
  }
  std::fprintf(stderr, "no row %s\n", Row.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--count")
    return CountRow(argv[2], argv[3], std::atol(argv[4]));
  RegisterRows();
  RegisterThresholds();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
