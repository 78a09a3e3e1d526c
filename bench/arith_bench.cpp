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
#include <type_traits>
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

// Pairs operands of N random limbs each, one after another, and the same for
// their partners, seeded by N.
struct RandomOperands {
  explicit RandomOperands(std::size_t N) : A(N * Pairs), B(N * Pairs) {
    std::mt19937_64 Rng(N);
    for (Limb& L : A)
      L = Rng();
    for (Limb& L : B)
      L = Rng();
  }
  std::vector<Limb> A, B;
};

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
  // a op b op c, and -(a op b); null for a row without them.
  BigInt (*Chain)(const BigInt&, const BigInt&, const BigInt&) = nullptr;
  BigInt (*Negated)(const BigInt&, const BigInt&) = nullptr;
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
BigInt PlusPlus(const BigInt& A, const BigInt& B, const BigInt& C) {
  return A + B + C;
}
BigInt MinusMinus(const BigInt& A, const BigInt& B, const BigInt& C) {
  return A - B - C;
}
BigInt NegatedPlus(const BigInt& A, const BigInt& B) {
  return -(A + B);
}
BigInt NegatedMinus(const BigInt& A, const BigInt& B) {
  return -(A - B);
}

// The ways a row's operation is run, each the same loop around one call:
//   ours            Ours(R, A, B) into the same R each time (in place)
//   gmp             Peer(R, A, B) likewise
//   operator        R = A op B into the same R
//   fresh           Ours(T, A, B) into a new T each time, then T let go
//   operator_fresh  T = A op B, a new T each time, then T let go
//   chain_ours      Ours(R, A, B); Ours(R, R, C)       (rows with Chain)
//   chain_operator  R = A op B op C
//   chain_gmp       Peer(R, A, B); Peer(R, R, C)
//   neg_ours        Ours(R, A, B); BigArith::Minus(R, R)
//   neg_operator    R = -(A op B)
//   neg_gmp         Peer(R, A, B); mpz_neg(R, R)
enum Form {
  FOurs,
  FGmp,
  FOperator,
  FFresh,
  FOperatorFresh,
  FChainOurs,
  FChainOperator,
  FChainGmp,
  FNegOurs,
  FNegOperator,
  FNegGmp,
  FormCount
};
const char* const FormNames[FormCount] = {
    "ours",           "gmp",       "operator", "fresh",        "operator_fresh", "chain_ours",
    "chain_operator", "chain_gmp", "neg_ours", "neg_operator", "neg_gmp"};

// Calls F on pair I (and pair I + 1's first operand as C).
struct Runner {
  const ArithRow& Row;
  Operands& O;
  BigInt R;
  Mpz Z;
  template <Form F>
  void Call(int I) {
    const BigInt &A = O.X[I], &B = O.Y[I], &C = O.X[(I + 1) % Pairs];
    mpz_srcptr GA = O.A[I], GB = O.B[I], GC = O.A[(I + 1) % Pairs];
    if constexpr (F == FOurs) {
      Row.Ours(R, A, B);
    } else if constexpr (F == FGmp) {
      Row.Peer(Z, GA, GB);
    } else if constexpr (F == FOperator) {
      R = Row.Operator(A, B);
    } else if constexpr (F == FFresh) {
      BigInt T;
      Row.Ours(T, A, B);
      benchmark::DoNotOptimize(T.Number);
    } else if constexpr (F == FOperatorFresh) {
      BigInt T = Row.Operator(A, B);
      benchmark::DoNotOptimize(T.Number);
    } else if constexpr (F == FChainOurs) {
      Row.Ours(R, A, B);
      Row.Ours(R, R, C);
    } else if constexpr (F == FChainOperator) {
      R = Row.Chain(A, B, C);
    } else if constexpr (F == FChainGmp) {
      Row.Peer(Z, GA, GB);
      Row.Peer(Z, Z, GC);
    } else if constexpr (F == FNegOurs) {
      Row.Ours(R, A, B);
      BigArith::Minus(R, R);
    } else if constexpr (F == FNegOperator) {
      R = Row.Negated(A, B);
    } else {
      Row.Peer(Z, GA, GB);
      mpz_neg(Z, Z);
    }
  }
};

// Body(std::integral_constant<Form, F>{}) for the F given at run time.
template <class Body>
void WithForm(Form F, Body B) {
  switch (F) {
#define BIGARITH_FORM(X) \
  case X:                \
    return B(std::integral_constant<Form, X>{});
    BIGARITH_FORM(FOurs)
    BIGARITH_FORM(FGmp)
    BIGARITH_FORM(FOperator)
    BIGARITH_FORM(FFresh)
    BIGARITH_FORM(FOperatorFresh)
    BIGARITH_FORM(FChainOurs)
    BIGARITH_FORM(FChainOperator)
    BIGARITH_FORM(FChainGmp)
    BIGARITH_FORM(FNegOurs)
    BIGARITH_FORM(FNegOperator)
    BIGARITH_FORM(FNegGmp)
#undef BIGARITH_FORM
    default:
      return;
  }
}

// The forms a row has.
bool HasForm(const ArithRow& Row, Form F) {
  if (F >= FChainOurs && F <= FChainGmp) return Row.Chain != nullptr;
  if (F >= FNegOurs) return Row.Negated != nullptr;
  return F == FOurs || F == FGmp || Row.Digits == 255;
}

std::vector<ArithRow> Rows() {
  std::vector<ArithRow> R;
  for (std::size_t D : {255u, 5000u, 50000u}) {
    if (D != 50000) {
      const bool Forms = D == 255;
      R.push_back({"Add" + std::to_string(D), D, BigArith::Add, mpz_add, Plus,
                   Forms ? PlusPlus : nullptr, Forms ? NegatedPlus : nullptr});
      R.push_back({"Sub" + std::to_string(D), D, BigArith::Sub, mpz_sub, Minus,
                   Forms ? MinusMinus : nullptr, Forms ? NegatedMinus : nullptr});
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
  if (Row.Chain != nullptr) {
    Row.Peer(E, E, O.A[1]);
    TestSupport::ToMpz(Got, Row.Chain(O.X[0], O.Y[0], O.X[1]));
    Verify(mpz_cmp(E, Got) == 0, Row.Name + " chained");
  }
  if (Row.Negated != nullptr) {
    Row.Peer(E, O.A[0], O.B[0]);
    mpz_neg(E, E);
    TestSupport::ToMpz(Got, Row.Negated(O.X[0], O.Y[0]));
    Verify(mpz_cmp(E, Got) == 0, Row.Name + " negated");
  }
}

void RegisterArith() {
  for (const ArithRow& Row : Rows()) {
    CheckRow(Row);
    for (int F = 0; F < FormCount; ++F) {
      if (!HasForm(Row, Form(F))) continue;
      benchmark::RegisterBenchmark((Row.Name + ":" + FormNames[F]).c_str(),
                                   [Row, F](benchmark::State& S) {
                                     Runner Run{Row, OperandsOf(Row.Digits), {}, {}};
                                     WithForm(Form(F), [&](auto Tag) {
                                       int I = 0;
                                       for (auto _ : S) {
                                         Run.Call<Tag.value>(I);
                                         benchmark::DoNotOptimize(Run.R.Number);
                                         benchmark::DoNotOptimize(Run.Z.get()->_mp_d);
                                         I = (I + 1) % Pairs;
                                       }
                                     });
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
    const auto [A, B] = RandomOperands(N);
    std::vector<Limb> R(2 * N),
        Scratch(std::max(BigArith::Detail::MulScratchWith(N, N, Threshold, Toom),
                         BigArith::Detail::SqrScratchWith(N, Threshold, Toom)) +
                8);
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
    const auto [A, B] = RandomOperands(N);
    std::vector<Limb> X(N + 1), Y(N + 1);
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

// --count ROW FORM K: FORM one of FormNames.
int Count(const std::string& Name, const std::string& FormName, long K) {
  for (const ArithRow& Row : Rows()) {
    if (Row.Name != Name) continue;
    int F = 0;
    while (F < FormCount && FormName != FormNames[F])
      ++F;
    if (F == FormCount || !HasForm(Row, Form(F))) break;
    CheckRow(Row);
    Runner Run{Row, OperandsOf(Row.Digits), {}, {}};
    // The form is chosen before collecting starts, so that the loop around
    // each is the same.
    WithForm(Form(F), [&](auto Tag) {
      CALLGRIND_TOGGLE_COLLECT;
      for (long I = 0; I < K; ++I)
        Run.Call<Tag.value>(static_cast<int>(I % Pairs));
      CALLGRIND_TOGGLE_COLLECT;
    });
    return 0;
  }
  std::fprintf(stderr, "no row %s with %s\n", Name.c_str(), FormName.c_str());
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
