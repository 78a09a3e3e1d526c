// Library benchmarks, each row beside its GMP twin in the same run; the
// ratios are printed at the end. Inputs are fixed and seeded, and every row
// checks its result against GMP once before it is timed.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bigarith/bigarith.h"
#include "bigarith/cxx.h"
#include "biggcd/biggcd.h"
#include "inputs.h"
#include "support/collect.h"
#include "support/gmp.h"
#include "verify.h"

#if __has_include(<boost/multiprecision/cpp_int.hpp>)
#include <boost/multiprecision/cpp_int.hpp>
// Lets GcdRows register its cpp_int row. The Boost header is optional, so every use of it sits
// behind this macro.
#define BENCH_HAVE_BOOST 1
#else
// Without Boost the cpp_int row is not registered, and the report has one peer fewer for each gcd
// case.
#define BENCH_HAVE_BOOST 0
#endif

namespace {

using BigArith::BigInt;
using namespace BenchInputs;

// --- helpers --------------------------------------------------------------

using TestSupport::Dec;
using TestSupport::Mpz;
using TestSupport::Text;
using TestSupport::Written;

// Has the signature of the library's text hooks and drops what it is given. It serves as the
// Warning hook for the whole run and as WriteString in the silent-hook row.
void Silent(BigArith::TextStream&, const BigArith::ShortString&) {}

// --- GCD ------------------------------------------------------------------

// Each row runs over its set of pairs in turn; every result is checked
// against mpz_gcd once before timing.
void GcdRows(const std::string& Name, const Pairs& P) {
  auto Numbers = [P]() {
    std::vector<BigInt> X(2 * P.size());
    for (std::size_t I = 0; I < P.size(); ++I) {
      // Beyond a short string's 255 characters the numbers come in through GMP.
      TestSupport::FromMpz(X[2 * I], Mpz(P[I].A));
      TestSupport::FromMpz(X[2 * I + 1], Mpz(P[I].B));
    }
    return X;
  };
  // Registering only stores the lambda; it runs later, from RunSpecifiedBenchmarks. The first
  // colon in the name matters: RatioReporter takes the text before it as the case and the text
  // after it as the implementation, and compares rows of the same case.
  benchmark::RegisterBenchmark((Name + ":BigIntGCD").c_str(), [P, Numbers](benchmark::State& S) {
    std::vector<BigInt> X = Numbers();
    BigInt D;
    for (std::size_t I = 0; I < P.size(); ++I) {
      BigGCD::BigIntGCD(D, X[2 * I], X[2 * I + 1]);
      Mpz G, Got;
      mpz_gcd(G, Mpz(P[I].A), Mpz(P[I].B));
      TestSupport::ToMpz(Got, D);
      Verify(mpz_cmp(Got, G) == 0, "BigIntGCD");
    }
    std::size_t I = 0;
    for (auto _ : S) {
      BigGCD::BigIntGCD(D, X[I], X[I + 1]);
      benchmark::DoNotOptimize(D.Number);
      I = I + 2 == X.size() ? 0 : I + 2;
    }
  });
  // Both GMP peers share this loop and are called through a function pointer, so the loop around
  // them costs the same. The check against mpz_gcd matters for the Euclid routine.
  auto MpzRow = [P](const std::string& Impl, void (*Gcd)(mpz_ptr, mpz_srcptr, mpz_srcptr)) {
    benchmark::RegisterBenchmark(Impl.c_str(), [P, Gcd](benchmark::State& S) {
      std::vector<Mpz> X(2 * P.size());
      Mpz G, Check;
      for (std::size_t I = 0; I < P.size(); ++I) {
        mpz_set_str(X[2 * I], P[I].A.c_str(), 10);
        mpz_set_str(X[2 * I + 1], P[I].B.c_str(), 10);
        Gcd(G, X[2 * I], X[2 * I + 1]);
        mpz_gcd(Check, X[2 * I], X[2 * I + 1]);
        Verify(mpz_cmp(G, Check) == 0, "GMP peer");
      }
      std::size_t I = 0;
      for (auto _ : S) {
        Gcd(G, X[I], X[I + 1]);
        benchmark::DoNotOptimize(G.get());
        I = I + 2 == X.size() ? 0 : I + 2;
      }
    });
  };
  MpzRow(Name + ":mpz_gcd", mpz_gcd);
  MpzRow(Name + ":mpz_tdiv_r Euclid", MpzEuclid);
#if BENCH_HAVE_BOOST
  benchmark::RegisterBenchmark((Name + ":cpp_int gcd").c_str(), [P](benchmark::State& S) {
    using boost::multiprecision::cpp_int;
    // The numbers are built from decimal text before the timed loop, so that the loop measures the
    // gcd alone.
    std::vector<cpp_int> X;
    for (const Pair& Q : P) {
      X.emplace_back(Q.A);
      X.emplace_back(Q.B);
    }
    for (std::size_t I = 0; I < P.size(); ++I) {
      Mpz G;
      mpz_gcd(G, Mpz(P[I].A), Mpz(P[I].B));
      const cpp_int R = boost::multiprecision::gcd(X[2 * I], X[2 * I + 1]);
      // The two libraries share no number type, so the results are compared as decimal text.
      Verify(R.str() == G.Dec(), "cpp_int");
    }
    cpp_int G;
    std::size_t I = 0;
    for (auto _ : S) {
      G = boost::multiprecision::gcd(X[I], X[I + 1]);
      benchmark::DoNotOptimize(G);
      I = I + 2 == X.size() ? 0 : I + 2;
    }
  });
#endif
}

// GcdExt beside mpz_gcdext on a gcd row's pairs (all three results checked
// against it once before timing).
void GcdExtRows(const std::string& Name, const Pairs& P) {
  benchmark::RegisterBenchmark((Name + ":GcdExt").c_str(), [P](benchmark::State& S) {
    std::vector<BigInt> X(2 * P.size());
    BigInt G, U, V;
    for (std::size_t I = 0; I < P.size(); ++I) {
      TestSupport::FromMpz(X[2 * I], Mpz(P[I].A));
      TestSupport::FromMpz(X[2 * I + 1], Mpz(P[I].B));
      BigGCD::GcdExt(G, U, V, X[2 * I], X[2 * I + 1]);
      Mpz WG, WU, WV, Got[3];
      // Cofactors are not unique: for 6 and 4, both 1 * 6 - 1 * 4 and -1 * 6 + 2 * 4 give 2.
      // Comparing U and V as well as G therefore demands the very pair GMP picks, not merely one
      // that satisfies the identity.
      mpz_gcdext(WG, WU, WV, Mpz(P[I].A), Mpz(P[I].B));
      TestSupport::ToMpz(Got[0], G);
      TestSupport::ToMpz(Got[1], U);
      TestSupport::ToMpz(Got[2], V);
      Verify(mpz_cmp(Got[0], WG) == 0 && mpz_cmp(Got[1], WU) == 0 && mpz_cmp(Got[2], WV) == 0,
             "GcdExt");
    }
    std::size_t I = 0;
    for (auto _ : S) {
      BigGCD::GcdExt(G, U, V, X[I], X[I + 1]);
      benchmark::DoNotOptimize(G.Number);
      I = I + 2 == X.size() ? 0 : I + 2;
    }
  });
  benchmark::RegisterBenchmark((Name + ":mpz_gcdext").c_str(), [P](benchmark::State& S) {
    std::vector<Mpz> X(2 * P.size());
    for (std::size_t I = 0; I < P.size(); ++I) {
      mpz_set_str(X[2 * I], P[I].A.c_str(), 10);
      mpz_set_str(X[2 * I + 1], P[I].B.c_str(), 10);
    }
    Mpz G, U, V;
    std::size_t I = 0;
    for (auto _ : S) {
      mpz_gcdext(G, U, V, X[I], X[I + 1]);
      benchmark::DoNotOptimize(G.get());
      I = I + 2 == X.size() ? 0 : I + 2;
    }
  });
}

// --- text -----------------------------------------------------------------

// The text rows run over different 255-digit numbers in turn, as the gcd
// rows do over their pairs.
template <class Body>
void TextRow(const std::string& Name, Body Op) {
  // Op is held by a lambda that is not mutable, so it is const when called. An Op that needs a
  // destination to write into has to reach it through a pointer.
  benchmark::RegisterBenchmark(Name.c_str(), [Op](benchmark::State& S) {
    const std::vector<std::string> T = TextInputs();
    std::size_t I = 0;
    for (auto _ : S) {
      Op(T[I]);
      I = I + 1 == T.size() ? 0 : I + 1;
    }
  });
}

void SetStrPeer(const std::string& Case) {
  // The shared pointer keeps the Mpz writable inside a const closure, and the same number is the
  // destination in every iteration, as it is in the AssignString row.
  TextRow(Case + ":mpz_set_str", [Z = std::make_shared<Mpz>()](const std::string& T) {
    mpz_set_str(*Z, T.c_str(), 10);
    benchmark::DoNotOptimize(Z->get());
  });
}

// The counterpart of TextRow for output: the numbers are parsed before the loop starts, so only
// Op's writing is timed.
template <class Body>
void WriteRow(const std::string& Name, Body Op) {
  benchmark::RegisterBenchmark(Name.c_str(), [Op](benchmark::State& S) {
    const std::vector<std::string> T = TextInputs();
    std::vector<BigInt> X(T.size());
    for (std::size_t I = 0; I < T.size(); ++I)
      X[I].AssignString(T[I]);
    std::size_t I = 0;
    for (auto _ : S) {
      Op(X[I]);
      I = I + 1 == X.size() ? 0 : I + 1;
    }
  });
}

void GetStrPeer(const std::string& Case) {
  benchmark::RegisterBenchmark((Case + ":mpz_get_str").c_str(), [](benchmark::State& S) {
    const std::vector<std::string> T = TextInputs();
    std::vector<Mpz> X(T.size());
    for (std::size_t I = 0; I < T.size(); ++I)
      mpz_set_str(X[I], T[I].c_str(), 10);
    // mpz_get_str needs room for the digits, a sign and the terminating zero: 257 bytes for 255
    // digits.
    char Buf[300];
    std::size_t I = 0;
    for (auto _ : S) {
      mpz_get_str(Buf, 10, X[I]);
      benchmark::DoNotOptimize(Buf);
      I = I + 1 == X.size() ? 0 : I + 1;
    }
  });
}

// The checks here run at once, during registration, while the rows run later. A wrong conversion
// is thus caught before anything is timed, whichever rows a filter selects.
void TextRows() {
  // Every input's result against GMP, once.
  for (const std::string& T : TextInputs()) {
    BigInt A;
    A.AssignString(T);
    Verify(TestSupport::Mpz(T).Dec() == Text(A), "AssignString and BigIntWrite");
    // This compares with the input text itself, so the inputs must be in the form ToString writes,
    // without leading zeros.
    Verify(BigArith::ToString(A) == T, "ToString");
    Mpz Got;
    TestSupport::ToMpz(Got, BigArith::Parse(T).Value());
    Verify(Got.Dec() == T, "Parse");
  }
  TextRow("Parse 255 digits:AssignString", [A = std::make_shared<BigInt>()](const std::string& T) {
    A->AssignString(T);
    benchmark::DoNotOptimize(A->Number);
  });
  SetStrPeer("Parse 255 digits");
  // Room for a whole number is set aside up front, so that collecting 255 digits need not grow the
  // string inside the timed loop.
  Written.reserve(512);
  WriteRow("Write 255 digits:BigIntWrite", [](const BigInt& A) {
    // The hook appends, so without this the text would grow with every iteration.
    Written.clear();
    A.BigIntWrite(BigArith::Output);
    benchmark::DoNotOptimize(Written.data());
  });
  GetStrPeer("Write 255 digits");
  // The same through a hook that does nothing: the library's side alone.
  WriteRow("Write 255 digits, silent hook:BigIntWrite", [](const BigInt& A) {
    // The hook is swapped around each call and put back at once, because other rows read what
    // CollectWrite gathers in Written. Both assignments fall within the timed part.
    BigArith::WriteString = Silent;
    A.BigIntWrite(BigArith::Output);
    BigArith::WriteString = TestSupport::CollectWrite;
  });
  // The same GMP row is registered again under this case's name, since the report only sets rows
  // of one case against each other.
  GetStrPeer("Write 255 digits, silent hook");

  // The C++ face, beside the same peers.
  TextRow("Parse() 255 digits:Parse", [](const std::string& T) {
    // The result is created and destroyed in each iteration, unlike the AssignString row, which
    // reuses one number.
    BigArith::ParseResult R = BigArith::Parse(T);
    benchmark::DoNotOptimize(R.Value().Number);
  });
  SetStrPeer("Parse() 255 digits");
  WriteRow("ToString() 255 digits:ToString", [](const BigInt& A) {
    std::string T = BigArith::ToString(A);
    benchmark::DoNotOptimize(T.data());
  });
  GetStrPeer("ToString() 255 digits");
}

// --- division -------------------------------------------------------------

void DivideRows() {
  const Pairs D = DividePairs();
  benchmark::RegisterBenchmark("Divide 255 by 128 digits:Divide", [D](benchmark::State& S) {
    std::vector<BigInt> X(D.size()), Y(D.size());
    BigInt Q, R;
    for (std::size_t I = 0; I < D.size(); ++I) {
      X[I].AssignString(D[I].A);
      Y[I].AssignString(D[I].B);
      // The quotient comes first and the remainder last, with dividend and divisor between them.
      // Both results are checked against mpz_tdiv_qr, which truncates toward zero: -7 by 2 gives
      // -3 and remainder -1.
      BigArith::Divide(Q, X[I], Y[I], R);
      Mpz MQ, MR;
      mpz_tdiv_qr(MQ, MR, Mpz(D[I].A), Mpz(D[I].B));
      Verify(Text(Q) == MQ.Dec() && Text(R) == MR.Dec(), "Divide");
    }
    for (auto _ : S) {
      // One iteration divides every pair, so the reported time is for the whole set. The GMP row
      // does the same, which keeps the ratio meaningful.
      for (std::size_t I = 0; I < D.size(); ++I) {
        BigArith::Divide(Q, X[I], Y[I], R);
        benchmark::DoNotOptimize(Q.Number);
      }
    }
  });
  benchmark::RegisterBenchmark("Divide 255 by 128 digits:mpz_tdiv_qr", [D](benchmark::State& S) {
    std::vector<Mpz> X(D.size()), Y(D.size());
    for (std::size_t I = 0; I < D.size(); ++I) {
      mpz_set_str(X[I], D[I].A.c_str(), 10);
      mpz_set_str(Y[I], D[I].B.c_str(), 10);
    }
    Mpz MQ, MR;
    for (auto _ : S) {
      for (std::size_t I = 0; I < D.size(); ++I) {
        mpz_tdiv_qr(MQ, MR, X[I], Y[I]);
        benchmark::DoNotOptimize(MQ.get());
      }
    }
  });
}

// --- the library side of one console run ----------------------------------

void ConsoleRows() {
  // The key must match a name in GcdInputs exactly; at() throws otherwise.
  const Pairs P = GcdInputs().at("GCD 255 digits");
  benchmark::RegisterBenchmark("Console run 255 digits:BigArith", [P](benchmark::State& S) {
    for (const Pair& Q : P) {
      Mpz G;
      mpz_gcd(G, Mpz(Q.A), Mpz(Q.B));
      // Written is cleared once for all three writes, so the expected text is the numbers run
      // together: 12, 18 and their gcd 6 would give 12186.
      Written.clear();
      BigInt A, B, D;
      A.AssignString(Q.A);
      B.AssignString(Q.B);
      BigGCD::BigIntGCD(D, A, B);
      A.BigIntWrite(BigArith::Output);
      B.BigIntWrite(BigArith::Output);
      D.BigIntWrite(BigArith::Output);
      Verify(Written == Q.A + Q.B + G.Dec(), "console run");
    }
    // Three numbers of at most 255 digits take 765 characters, which fits without growing.
    Written.reserve(1024);
    std::size_t I = 0;
    for (auto _ : S) {
      // The numbers are constructed anew in each iteration, as the GMP row does with its own, so
      // set-up and release count towards the run.
      BigInt A, B, D;
      A.AssignString(P[I].A);
      B.AssignString(P[I].B);
      BigGCD::BigIntGCD(D, A, B);
      Written.clear();
      A.BigIntWrite(BigArith::Output);
      B.BigIntWrite(BigArith::Output);
      D.BigIntWrite(BigArith::Output);
      benchmark::DoNotOptimize(Written.data());
      I = I + 1 == P.size() ? 0 : I + 1;
    }
  });
  benchmark::RegisterBenchmark("Console run 255 digits:GMP", [P](benchmark::State& S) {
    char Buf[3][300];
    std::size_t I = 0;
    for (auto _ : S) {
      Mpz X, Y, G;
      mpz_set_str(X, P[I].A.c_str(), 10);
      mpz_set_str(Y, P[I].B.c_str(), 10);
      mpz_gcd(G, X, Y);
      mpz_get_str(Buf[0], 10, X);
      mpz_get_str(Buf[1], 10, Y);
      mpz_get_str(Buf[2], 10, G);
      benchmark::DoNotOptimize(Buf);
      I = I + 1 == P.size() ? 0 : I + 1;
    }
  });
}

// --- report: every row, then each BigArith row's ratio to its GMP twins ----

// With --benchmark_repetitions, best run with
// --benchmark_enable_random_interleaving, each row's time is the median of
// its repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& Runs) override {
    ConsoleReporter::ReportRuns(Runs);
    for (const Run& R : Runs) {
      // With repetitions the library also reports aggregates such as the mean and standard
      // deviation. Those are skipped, or they would be mixed in with the samples Median works on.
      if (R.run_type != Run::RT_Iteration || R.error_occurred) continue;
      const std::string Name = R.benchmark_name();
      const std::size_t Colon = Name.find(':');
      if (Colon == std::string::npos) continue;
      // GCD 255 digits:mpz_gcd is filed under case GCD 255 digits, implementation mpz_gcd. Each
      // repetition adds one time per iteration.
      Times_[Name.substr(0, Colon)][Name.substr(Colon + 1)].push_back(R.GetAdjustedRealTime());
    }
  }
  // The ratios wait until all runs are over, because interleaved repetitions can deliver a case's
  // rows in any order.
  void Finalize() override {
    ConsoleReporter::Finalize();
    // The library's row of each case; the others are its peers.
    const std::set<std::string> Ours = {"BigIntGCD", "AssignString", "BigIntWrite", "Parse",
                                        "ToString",  "Divide",       "BigArith",    "GcdExt"};
    // Time goals (ours / peer at most); the instruction goals are in
    // bench/instructions.
    const std::map<std::string, double> Goals = {{"GCD 20 digits/mpz_gcd", 1.0},
                                                 {"GCD 80 digits/mpz_gcd", 1.0},
                                                 {"GCD 255 digits/mpz_gcd", 1.0},
                                                 {"GCD Fibonacci 255 digits/mpz_gcd", 1.0},
                                                 {"GCD 1000 digits/mpz_gcd", 1.0},
                                                 {"GCD 5000 digits/mpz_gcd", 1.0},
                                                 {"GCD 20000 digits/mpz_gcd", 1.5},
                                                 {"GCD 255 digits/mpz_tdiv_r Euclid", 0.9},
                                                 {"Write 255 digits, silent hook/mpz_get_str", 1.0},
                                                 {"Parse() 255 digits/mpz_set_str", 1.0},
                                                 {"ToString() 255 digits/mpz_get_str", 1.0}};
    std::printf("\n%-34s %-22s %12s %9s %6s\n", "case", "peer", "peer time", "ours/peer", "goal");
    for (const auto& [Case, Impls] : Times_) {
      // The first name found in Ours stands for the library; any other row of the case is printed
      // as a peer. A case without such a name is left out of the table, so a new library row needs
      // its name in the set.
      auto Mine = std::find_if(Impls.begin(), Impls.end(),
                               [&](const auto& I) { return Ours.count(I.first) != 0; });
      if (Mine == Impls.end()) continue;
      const double OurTime = Median(Mine->second);
      for (const auto& [Impl, Times] : Impls) {
        if (Impl == Mine->first) continue;
        const double PeerTime = Median(Times);
        const double Ratio = OurTime / PeerTime;
        const auto Goal = Goals.find(Case + "/" + Impl);
        std::printf("%-34s %-22s %12.1f %9.2f", Case.c_str(), Impl.c_str(), PeerTime, Ratio);
        // The unrounded ratio is compared: 1.004 prints as 1.00 and still misses a goal of 1.0. A
        // peer without a goal leaves the column blank.
        if (Goal != Goals.end()) {
          std::printf(" %6.2f %s", Goal->second, Ratio <= Goal->second ? "met" : "MISSED");
        }
        std::printf("\n");
      }
    }
  }

 private:
  // Takes a copy because it sorts. 3, 1, 2 gives 2, and 4, 1, 3, 2 gives 2.5. V must not be empty,
  // which holds here since an entry in Times_ is created by its first push_back.
  static double Median(std::vector<double> V) {
    std::sort(V.begin(), V.end());
    const std::size_t N = V.size();
    return N % 2 != 0 ? V[N / 2] : (V[N / 2 - 1] + V[N / 2]) / 2;
  }
  std::map<std::string, std::map<std::string, std::vector<double>>> Times_;
};

}  // namespace

int main(int Argc, char** Argv) {
  // The hooks must be in place before the registration below, because TextRows already converts
  // numbers while registering.
  BigArith::WriteString = TestSupport::CollectWrite;
  BigArith::Warning = Silent;
  for (const auto& [Name, P] : GcdInputs())
    GcdRows(Name, P);
  for (const char* Digits : {"255", "1000", "5000"}) {
    // Builds the key of an existing gcd row, so these sizes must be present in GcdInputs.
    const std::string Row = std::string("GCD ") + Digits + " digits";
    GcdExtRows(std::string("GcdExt ") + Digits + " digits", GcdInputs().at(Row));
  }
  TextRows();
  DivideRows();
  ConsoleRows();
  // Takes the benchmark flags out of Argv and must come before the run, since filters and
  // repetitions are read here.
  benchmark::Initialize(&Argc, Argv);
  RatioReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();
  return 0;
}
