// A shared object that uses the library inside it.
#include <biggcd/biggcd.h>

#include <string>

namespace {
std::string Collected;
void Collect(BigArith::TextStream&, const BigArith::ShortString& S) {
  Collected += S.View();
}
}  // namespace

// The greatest common divisor of two decimal numbers, as decimal text.
__attribute__((visibility("default"))) std::string PluginGcd(const std::string& A,
                                                             const std::string& B) {
  BigArith::BigInt X, Y, D;
  X.AssignString(A);
  Y.AssignString(B);
  BigGCD::BigIntGCD(D, X, Y);
  const auto Saved = BigArith::WriteString;
  BigArith::WriteString = Collect;
  Collected.clear();
  D.BigIntWrite(BigArith::Output);
  BigArith::WriteString = Saved;
  return Collected;
}
