// Decimal text to number and back, against GMP.
#include <cstdint>

#include "fuzz_support.h"

using namespace FuzzSupport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size > 255) return 0;
  InstallHooks();
  const std::string Input(reinterpret_cast<const char*>(Data), Size);
  const LedgerMark Mark;
  std::string First, Again, WarnedFirst;
  {
    BigArith::BigInt X, Y;
    Warned.clear();
    X.AssignString(Input);
    WarnedFirst = Warned;
    First = Text(X);
    Check(WellWritten(First), "badly written: " + First);
    // What was written reads back to the same number, without warnings.
    Warned.clear();
    Y.AssignString(First);
    Again = Text(Y);
    Check(Warned.empty() && Again == First, "round trip of " + First + " gave " + Again);
    Again = Text(X);
    Check(Again == First, "writing twice differs");
  }
  Mark.CheckBalanced();

  const BigArith::ShortString Trimmed = BigArith::Trim(Input);
  const std::string T(Trimmed.View());
  if (PlainDecimal(T)) {
    mpz_t Z;
    mpz_init_set_str(Z, T.c_str() + (T[0] == '+'), 10);
    Check(First == Dec(Z), "differs from GMP for " + T);
    Check(WarnedFirst.empty(), "warning for plain decimal " + T);
    mpz_clear(Z);
  }
  return 0;
}
