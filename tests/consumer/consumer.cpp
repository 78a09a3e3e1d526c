// Prints what a host program sees of the library: its signal dispositions
// after including and using it, and a few results through the library.
#include <bigarith/bigarith.h>
#include <bigarith/version.h>
#include <biggcd/biggcd.h>
#include <signal.h>

#include <cstdio>
#include <string>

#include "platform/textstream.h"

static_assert(CONSUMER_OWN_TEXTSTREAM == 1, "the consumer's own header is shadowed");

std::string PluginGcd(const std::string& A, const std::string& B);  // plugin.cpp

namespace {

const char* Disposition(int Sig) {
  struct sigaction Now {};
  sigaction(Sig, nullptr, &Now);
  return Now.sa_handler == SIG_DFL ? "default" : "changed";
}

std::string Collected;
void Collect(BigArith::TextStream&, const BigArith::ShortString& S) {
  Collected += S.View();
}

}  // namespace

int main() {
  std::printf("SIGINT %s, SIGPIPE %s\n", Disposition(SIGINT), Disposition(SIGPIPE));

  BigArith::BigInt A, B, D;
  A.AssignString("-123456789012345678901234567890");
  B.AssignString("987654321098765432109876543210");
  BigGCD::BigIntGCD(D, A, B);
  BigArith::WriteString = Collect;
  D.BigIntWrite(BigArith::Output);
  std::printf("gcd %s\n", Collected.c_str());
  std::printf("plugin %s\n", PluginGcd("1000000000000000000000", "-250").c_str());
  std::printf("version %s\n", BIGARITH_VERSION_STRING);
  return 0;
}
