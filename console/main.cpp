// gcd: asks for two integers and prints their greatest common divisor.
#include <new>

#include "bigarith/bigarith.h"
#include "biggcd/biggcd.h"

using BigArith::BigInt;
using BigArith::Input;
using BigArith::Output;

namespace {

// The three numbers live until the process ends; they are never destroyed.
alignas(BigInt) unsigned char AStore[sizeof(BigInt)];
alignas(BigInt) unsigned char BStore[sizeof(BigInt)];
alignas(BigInt) unsigned char DStore[sizeof(BigInt)];

}  // namespace

int main() {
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
