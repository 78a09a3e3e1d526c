// The README's example: the greatest common divisor of two large numbers,
// with the library's text collected through its WriteString hook.
#include <bigarith/bigarith.h>
#include <biggcd/biggcd.h>

#include <iostream>
#include <string>

std::string Text;  // what BigIntWrite sends, piece by piece

void Collect(BigArith::TextStream&, const BigArith::ShortString& S) {
  Text += S.View();
}

int main() {
  BigArith::WriteString = Collect;
  BigArith::BigInt A, B, D;
  A.AssignString("-123456789012345678901234567890");
  B.AssignString("987654321098765432109876543210");
  BigGCD::BigIntGCD(D, A, B);
  D.BigIntWrite(BigArith::Output);
  std::cout << "gcd = " << Text << "\n";
}
