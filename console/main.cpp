// gcd: asks for two integers and prints their greatest common divisor.
#include <cstdio>
#include <cstring>
#include <new>

#include "bigarith/bigarith.h"
#include "bigarith/platform/policy.h"
#include "bigarith/version.h"
#include "biggcd/biggcd.h"

using BigArith::BigInt;
using BigArith::Input;
using BigArith::Output;

namespace {

// The three numbers live until the process ends; they are never destroyed.
alignas(BigInt) unsigned char AStore[sizeof(BigInt)];
alignas(BigInt) unsigned char BStore[sizeof(BigInt)];
alignas(BigInt) unsigned char DStore[sizeof(BigInt)];

constexpr const char* Usage = "Usage: gcd [--help | --version]";

// Writes Text to standard output through the library's stream, as the
// dialogue does: a failing write ends the process the same way (one line on
// standard error, the system's error number as exit status).
int Show(const char* Text) {
  Output.Write(Text);
  Output.Flush();
  return 0;
}

bool IsOption(const char* Arg) {
  return std::strcmp(Arg, "--help") == 0 || std::strcmp(Arg, "--version") == 0;
}

// --help, --version, or a usage message for anything else.
int Options(const char* Arg) {
  if (std::strcmp(Arg, "--help") == 0) {
    return Show(
        "Usage: gcd [--help | --version]\n"
        "Asks for two integers on standard input and prints their greatest common\n"
        "divisor: GCD (a, b) = d. A number is decimal text of up to 255 characters\n"
        "with an optional sign; both may come on one line.\n"
        "\n"
        "  --help     show this text and exit\n"
        "  --version  show the version and exit\n");
  }
  if (std::strcmp(Arg, "--version") == 0)
    return Show("gcd (BigArith) " BIGARITH_VERSION_STRING "\n");
  std::fprintf(stderr, "gcd: unknown argument '%s'. %s\n", Arg, Usage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // An unknown first argument is named, whatever follows it.
  if (argc > 2 && IsOption(argv[1])) {
    std::fprintf(stderr, "gcd: too many arguments. %s\n", Usage);
    return 2;
  }
  if (argc > 1) return Options(argv[1]);

  BigArith::Platform::InstallConsolePolicy();

  BigInt& A = *new (AStore) BigInt;
  BigInt& B = *new (BStore) BigInt;
  BigInt& D = *new (DStore) BigInt;

  Output.WriteLn("Big Int Greatest Common Divisor");
  Output.Write("Input the first  number... ");
  A.BigIntRead(Input);
  Output.Write("Input the second number... ");
  B.BigIntRead(Input);

  BigGCD::BigIntGCD(D, A, B);

  Output.Write("GCD (");
  A.BigIntWrite(Output);
  Output.Write(", ");
  B.BigIntWrite(Output);
  Output.Write(") = ");
  D.BigIntWrite(Output);
  return 0;
}
