// The README's example: the greatest common divisor of two large numbers.
#include <bigarith/cxx.h>
#include <biggcd/biggcd.h>

#include <iostream>

int main() {
  const BigArith::ParseResult A = BigArith::Parse("-123456789012345678901234567890");
  const BigArith::ParseResult B = BigArith::Parse("987654321098765432109876543210");
  if (!A || !B) return 1;
  BigArith::BigInt D;
  BigGCD::BigIntGCD(D, A.Value(), B.Value());
  std::cout << "gcd = " << D << ", " << BigArith::ToString(D).size() << " digits\n";
}
