// Arbitrary bytes as standard input, through the console's own road: two
// tokens read with BigIntRead, their GCD, three numbers written. Every
// input's whole dialogue, warnings included, must be the reference's.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "biggcd/biggcd.h"
#include "fuzz_support.h"
#include "support/reference.h"

using namespace FuzzSupport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  CollectText();
  const int Fd = memfd_create("fuzz-input", 0);
  if (Fd < 0) return 0;
  if (Size > 0 && write(Fd, Data, Size) != static_cast<ssize_t>(Size)) Fail("memfd write");
  lseek(Fd, 0, SEEK_SET);
  std::string WarnedA, WarnedB, Result;
  const LedgerMark Mark;
  {
    BigArith::TextStream In(Fd);
    BigArith::BigInt A, B, D;
    Warned.clear();
    A.BigIntRead(In);
    WarnedA = Warned;
    Warned.clear();
    B.BigIntRead(In);
    WarnedB = Warned;
    Warned.clear();
    BigGCD::BigIntGCD(D, A, B);
    Check(Warned.empty(), "the gcd reported: " + Warned);
    Result = "GCD (" + Text(A) + ", " + Text(B) + ") = " + Text(D);
  }
  Mark.CheckBalanced();
  const std::string Dialogue = TestSupport::Console::Dialogue(WarnedA, WarnedB, Result);
  close(Fd);
  const std::string Expected =
      TestSupport::ReferenceDialogue(std::string_view(reinterpret_cast<const char*>(Data), Size));
  Check(Dialogue == Expected,
        "dialogue differs from the reference:\n" + Dialogue + "\n" + Expected);
  return 0;
}
