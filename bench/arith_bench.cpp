// Arithmetic beside GMP: Add, Sub and Mul at 255, 5,000 and 50,000 digits
// against mpz_add, mpz_sub and mpz_mul; the operators against their
// procedures; and the Karatsuba threshold, one Karatsuba step against
// schoolbook at each size. Every row cycles through 16 seeded operand pairs
// and checks its first result against GMP before it is timed.
//
//   arith_bench [benchmark flags]        the timed rows
//   arith_bench --count ROW IMPL K       ROW's operation K times with
//                                        callgrind collecting only around it
#include <benchmark/benchmark.h>
#include <gmp.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bigarith/cxx.h"
#include "bigarith/limbs.h"
#include "bigarith/limbs/hgcd.h"
#include "bigarith/limbs/mul.h"
#include "support/gmp.h"
#include "verify.h"

namespace {

using BigArith::BigInt;
using BigArith::Limbs::Limb;
using TestSupport::Mpz;

constexpr int Pairs = 16;

// Pairs of positive operands of about Digits decimal digits each.
struct Operands {
  std::vector<Mpz> A, B;
  std::vector<BigInt> X, Y;
  explicit Operands(std::size_t Digits) : A(Pairs), B(Pairs), X(Pairs), Y(Pairs) {
    gmp_randstate_t State;
    gmp_randinit_default(State);
    gmp_randseed_ui(State, 20261224u + Digits);
    const std::size_t Bits = static_cast<std::size_t>(Digits * 3.3219280948873623);
    for (int I = 0; I < Pairs; ++I) {
      mpz_urandomb(A[I], State, Bits);
      mpz_setbit(A[I], Bits - 1);
      mpz_urandomb(B[I], State, Bits);
      mpz_setbit(B[I], Bits - 2);
      TestSupport::FromMpz(X[I], A[I]);
      TestSupport::FromMpz(Y[I], B[I]);
    }
    gmp_randclear(State);
  }
};

using Procedure = void (*)(BigInt&, const BigInt&, const BigInt&);
using MpzOp = void (*)(mpz_ptr, mpz_srcptr, mpz_srcptr);

struct ArithRow {
  std::string Name;
  std::size_t Digits;
  Procedure Ours;
  MpzOp Peer;
  BigInt (*Operator)(const BigInt&, const BigInt&);
};

BigInt Plus(const BigInt& A, const BigInt& B) {
  return A + B;
}
BigInt Minus(const BigInt& A, const BigInt& B) {
  return A - B;
}
BigInt Times(const BigInt& A, const BigInt& B) {
  return A * B;
}

std::vector<ArithRow> Rows() {
  std::vector<ArithRow> R;
  for (std::size_t D : {255u, 5000u, 50000u}) {
    if (D != 50000) {
      R.push_back({"Add" + std::to_string(D), D, BigArith::Add, mpz_add, Plus});
      R.push_back({"Sub" + std::to_string(D), D, BigArith::Sub, mpz_sub, Minus});
    }
    R.push_back({"Mul" + std::to_string(D), D, BigArith::Mul, mpz_mul, Times});
  }
  return R;
}

std::map<std::size_t, Operands*>& Cache() {
  static std::map<std::size_t, Operands*> C;
  return C;
}

Operands& OperandsOf(std::size_t Digits) {
  Operands*& P = Cache()[Digits];
  if (P == nullptr) P = new Operands(Digits);
  return *P;
}

void CheckRow(const ArithRow& Row) {
  Operands& O = OperandsOf(Row.Digits);
  BigInt R;
  Row.Ours(R, O.X[0], O.Y[0]);
  Mpz E, Got;
  Row.Peer(E, O.A[0], O.B[0]);
  TestSupport::ToMpz(Got, R);
  Verify(mpz_cmp(E, Got) == 0, Row.Name);
  TestSupport::ToMpz(Got, Row.Operator(O.X[0], O.Y[0]));
  Verify(mpz_cmp(E, Got) == 0, Row.Name + " operator");
}

void RegisterArith() {
  for (const ArithRow& Row : Rows()) {
    CheckRow(Row);
    benchmark::RegisterBenchmark((Row.Name + ":ours").c_str(), [Row](benchmark::State& S) {
      Operands& O = OperandsOf(Row.Digits);
      BigInt R;
      int I = 0;
      for (auto _ : S) {
        Row.Ours(R, O.X[I], O.Y[I]);
        benchmark::DoNotOptimize(R.Number);
        I = (I + 1) % Pairs;
      }
    });
    benchmark::RegisterBenchmark((Row.Name + ":gmp").c_str(), [Row](benchmark::State& S) {
      Operands& O = OperandsOf(Row.Digits);
      Mpz R;
      int I = 0;
      for (auto _ : S) {
        Row.Peer(R, O.A[I], O.B[I]);
        benchmark::DoNotOptimize(R.get()->_mp_d);
        I = (I + 1) % Pairs;
      }
    });
    if (Row.Digits == 255) {
      benchmark::RegisterBenchmark((Row.Name + ":operator").c_str(), [Row](benchmark::State& S) {
        Operands& O = OperandsOf(Row.Digits);
        BigInt R;
        int I = 0;
        for (auto _ : S) {
          R = Row.Operator(O.X[I], O.Y[I]);
          benchmark::DoNotOptimize(R.Number);
          I = (I + 1) % Pairs;
        }
      });
    }
  }
}

// One Karatsuba step (then schoolbook) against schoolbook, n by n limbs,
// and the same for squares: the threshold is where the first becomes faster.
// Then one Toom-3 step (then Karatsuba) against Karatsuba alone.
void RegisterThreshold() {
  constexpr std::size_t Never = ~std::size_t{0};
  auto Run = [](benchmark::State& S, std::size_t N, std::size_t Threshold, std::size_t Toom,
                bool Square) {
    std::mt19937_64 Rng(N);
    std::vector<Limb> A(N * Pairs), B(N * Pairs), R(2 * N),
        Scratch(std::max(BigArith::Detail::MulScratchWith(N, N, Threshold, Toom),
                         BigArith::Detail::SqrScratchWith(N, Threshold, Toom)) +
                8);
    for (Limb& L : A)
      L = Rng();
    for (Limb& L : B)
      L = Rng();
    int I = 0;
    for (auto _ : S) {
      const Limb* X = A.data() + I * N;
      if (Square) {
        BigArith::Detail::SqrWith(R.data(), X, N, Scratch.data(), Threshold, Toom);
      } else {
        BigArith::Detail::MulWith(R.data(), X, N, B.data() + I * N, N, Scratch.data(), Threshold,
                                  Toom);
      }
      benchmark::DoNotOptimize(R.data());
      I = (I + 1) % Pairs;
    }
  };
  auto Register = [Run](const std::string& Name, std::size_t N, std::size_t Threshold,
                        std::size_t Toom, bool Square) {
    benchmark::RegisterBenchmark(Name.c_str(),
                                 [=](benchmark::State& S) { Run(S, N, Threshold, Toom, Square); });
  };
  for (std::size_t N = 8; N <= 72; N += 4) {
    const std::string Limbs = std::to_string(N);
    Register("MulAt:" + Limbs + ":schoolbook", N, N + 1, Never, false);
    Register("MulAt:" + Limbs + ":karatsuba", N, N / 2 + 1, Never, false);
    Register("SqrAt:" + Limbs + ":schoolbook", N, N + 1, Never, true);
    Register("SqrAt:" + Limbs + ":karatsuba", N, N / 2 + 1, Never, true);
  }
  namespace D = BigArith::Detail;
  for (std::size_t N = 60; N <= 300; N += 20) {
    const std::string Limbs = std::to_string(N);
    Register("ToomAt:" + Limbs + ":karatsuba", N, D::KaratsubaThreshold, Never, false);
    Register("ToomAt:" + Limbs + ":toom3", N, D::KaratsubaThreshold, N, false);
    Register("ToomSqrAt:" + Limbs + ":karatsuba", N, D::KaratsubaSqrThreshold, Never, true);
    Register("ToomSqrAt:" + Limbs + ":toom3", N, D::KaratsubaSqrThreshold, N, true);
  }
}

// The gcd of n-limb pairs by the Lehmer loop alone, against one half-gcd
// first (recursion down to base limbs) and the Lehmer loop on what it
// leaves: the threshold is where the second becomes faster (rows below the
// present threshold, where Gcd is the Lehmer loop alone). HalfGcdBaseAt
// rows: the whole gcd of 2000-limb pairs for each base.
void RegisterHalfGcdThreshold() {
  auto Run = [](benchmark::State& S, std::size_t N, std::size_t Base, bool Half) {
    std::mt19937_64 Rng(N);
    std::vector<Limb> A(N * Pairs), B(N * Pairs), X(N + 1), Y(N + 1);
    for (Limb& L : A)
      L = Rng();
    for (Limb& L : B)
      L = Rng();
    int I = 0;
    for (auto _ : S) {
      std::copy(A.begin() + I * N, A.begin() + (I + 1) * N, X.begin());
      std::copy(B.begin() + I * N, B.begin() + (I + 1) * N, Y.begin());
      std::size_t XN = BigArith::Limbs::Normalized(X.data(), N);
      std::size_t YN = BigArith::Limbs::Normalized(Y.data(), N), Len = 0;
      if (const std::size_t R =
              Half ? BigArith::Detail::HalfGcdReduce(X.data(), XN, Y.data(), YN, Base) : 0;
          R != 0) {
        XN = BigArith::Limbs::Normalized(X.data(), R);
        YN = BigArith::Limbs::Normalized(Y.data(), R);
      }
      benchmark::DoNotOptimize(BigArith::Limbs::Gcd(X.data(), XN, Y.data(), YN, Len));
      I = (I + 1) % Pairs;
    }
  };
  auto Register = [Run](const std::string& Name, std::size_t N, std::size_t Base, bool Half) {
    benchmark::RegisterBenchmark(Name.c_str(), [=](benchmark::State& S) { Run(S, N, Base, Half); });
  };
  namespace D = BigArith::Detail;
  // From the threshold on the Lehmer loop itself starts with a half-gcd.
  for (std::size_t N = 100; N < D::HalfGcdThreshold; N += 50) {
    const std::string Limbs = std::to_string(N);
    Register("GcdAt:" + Limbs + ":lehmer", N, D::HalfGcdBaseThreshold, false);
    Register("GcdAt:" + Limbs + ":halfgcd", N, D::HalfGcdBaseThreshold, true);
  }
  for (std::size_t Base = 20; Base <= 300; Base += 20)
    Register("HalfGcdBaseAt:" + std::to_string(Base), 2000, Base, true);
}

// --count ROW IMPL K: IMPL is ours, operator or gmp.
int Count(const std::string& Name, const std::string& Impl, long K) {
  for (const ArithRow& Row : Rows()) {
    if (Row.Name != Name) continue;
    CheckRow(Row);
    Operands& O = OperandsOf(Row.Digits);
    BigInt R;
    Mpz Z;
    // The implementation is chosen before collecting starts, so that the
    // loop around each is the same.
    const auto Loop = [&](auto Body) {
      CALLGRIND_TOGGLE_COLLECT;
      for (long I = 0; I < K; ++I)
        Body(static_cast<int>(I % Pairs));
      CALLGRIND_TOGGLE_COLLECT;
    };
    if (Impl == "ours") {
      Loop([&](int P) { Row.Ours(R, O.X[P], O.Y[P]); });
    } else if (Impl == "operator") {
      Loop([&](int P) { R = Row.Operator(O.X[P], O.Y[P]); });
    } else {
      Loop([&](int P) { Row.Peer(Z, O.A[P], O.B[P]); });
    }
    return 0;
  }
  std::fprintf(stderr, "no row %s\n", Name.c_str());
  return 1;
}

}  // namespace

int main(int Argc, char** Argv) {
  if (Argc == 5 && std::strcmp(Argv[1], "--count") == 0)
    return Count(Argv[2], Argv[3], std::atol(Argv[4]));
  RegisterArith();
  RegisterThreshold();
  RegisterHalfGcdThreshold();
  benchmark::Initialize(&Argc, Argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
