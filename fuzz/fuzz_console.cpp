// Arbitrary bytes as standard input, through the console's own road: two
// tokens read with BigIntRead, their GCD, three numbers written.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "biggcd/biggcd.h"
#include "fuzz_support.h"

using namespace FuzzSupport;

namespace {

// The tokens the default reader takes from Data, as Trim leaves them.
std::string TrimmedToken(const std::uint8_t* Data, std::size_t Size, std::size_t& Pos) {
  auto Delim = [](std::uint8_t C) { return C == 9 || C == 10 || C == 13 || C == 32; };
  while (Pos < Size && Delim(Data[Pos]))
    ++Pos;
  std::string W;
  while (Pos < Size && W.size() < 255 && !Delim(Data[Pos]))
    W += static_cast<char>(Data[Pos++]);
  if (Pos < Size) ++Pos;  // the character that ended the word
  std::size_t B = 0, E = W.size();
  while (E > B && static_cast<unsigned char>(W[E - 1]) <= 32)
    --E;
  while (B < E && static_cast<unsigned char>(W[B]) <= 32)
    ++B;
  return W.substr(B, E - B);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  InstallHooks();
  const int Fd = memfd_create("fuzz-input", 0);
  if (Fd < 0) return 0;
  if (Size > 0 && write(Fd, Data, Size) != static_cast<ssize_t>(Size)) Fail("memfd write");
  lseek(Fd, 0, SEEK_SET);
  std::string EchoA, EchoB, Result;
  const LedgerMark Mark;
  {
    BigArith::TextStream In(Fd);
    BigArith::BigInt A, B, D;
    Warned.clear();
    A.BigIntRead(In);
    B.BigIntRead(In);
    BigGCD::BigIntGCD(D, A, B);
    EchoA = Text(A);
    EchoB = Text(B);
    Result = Text(D);
    Check(!D.IsNeg(), "negative gcd");
  }
  Mark.CheckBalanced();
  close(Fd);
  Check(WellWritten(EchoA) && WellWritten(EchoB) && WellWritten(Result) && Result[0] != '-',
        "badly written numbers: " + EchoA + " " + EchoB + " " + Result);
  Check(Warned.find("fatal:") == std::string::npos, "gcd divided by zero");

  std::size_t Pos = 0;
  const std::string TA = TrimmedToken(Data, Size, Pos);
  const std::string TB = TrimmedToken(Data, Size, Pos);
  if (PlainDecimal(TA) && PlainDecimal(TB)) {
    mpz_t X, Y, G;
    mpz_inits(X, Y, G, nullptr);
    mpz_set_str(X, TA.c_str() + (TA[0] == '+'), 10);
    mpz_set_str(Y, TB.c_str() + (TB[0] == '+'), 10);
    mpz_gcd(G, X, Y);
    Check(EchoA == Dec(X) && EchoB == Dec(Y) && Result == Dec(G),
          "values differ from GMP for " + TA + " " + TB);
    Check(Warned.empty(), "warning for plain decimal tokens");
    mpz_clears(X, Y, G, nullptr);
  }
  return 0;
}
