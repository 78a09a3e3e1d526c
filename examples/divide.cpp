// Reads two numbers, one a line, and prints quotient and remainder:
//
//   $ printf '%s\n' 100000000000000000000 -7 | divide
//   100000000000000000000 = -7 * -14285714285714285714 + 2
//
// The library's text goes through its hooks; this program replaces the
// WriteString and Warning hooks to collect that text in memory.
#include <bigarith/bigarith.h>

#include <iostream>
#include <string>

namespace {

std::string Collected;
std::string Warnings;

void Collect(BigArith::TextStream&, const BigArith::ShortString& S) {
  Collected += S.View();
}

void Note(BigArith::TextStream&, const BigArith::ShortString& S) {
  Warnings += S.View();
  Warnings += '\n';
}

std::string Text(const BigArith::BigInt& X) {
  Collected.clear();
  X.BigIntWrite(BigArith::Output);  // the pieces land in Collected
  return Collected;
}

}  // namespace

int main() {
  BigArith::WriteString = Collect;
  BigArith::Warning = Note;

  BigArith::BigInt A, B, Q, R;
  std::string Line;
  std::getline(std::cin, Line);
  A.AssignString(Line);  // at most 255 characters are kept
  std::getline(std::cin, Line);
  B.AssignString(Line);

  if (!Warnings.empty()) std::cerr << Warnings;
  if (B.IsZero()) {
    std::cerr << "cannot divide " << Text(A) << " by zero\n";
    return 1;
  }
  BigArith::Divide(Q, A, B, R);
  std::cout << Text(A) << " = " << Text(B) << " * " << Text(Q) << " + " << Text(R) << "\n";
  return 0;
}
