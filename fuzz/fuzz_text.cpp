// Decimal text to number and back, against the reference reader (GMP).
#include <cstdint>

#include "fuzz_support.h"
#include "support/reference.h"

using namespace FuzzSupport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size > 255) return 0;
  CollectText();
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

  // Value and warnings as the reference reads the same text.
  TestSupport::Mpz Z;
  std::string RefWarned;
  TestSupport::Reference::Number(Input, Z, RefWarned);
  Check(First == Dec(Z), "value differs from the reference for " + Input + ": " + First);
  Check(WarnedFirst == RefWarned, "warnings differ from the reference for " + Input);
  return 0;
}
