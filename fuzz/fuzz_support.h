// Shared by the fuzz targets: the test support's hook collector and GMP helpers,
// and a check that stops the run with a message.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bigarith/bigarith.h"
#include "support/collect.h"
#include "support/gmp.h"
#include "support/heapledger.h"

namespace FuzzSupport {

using TestSupport::CollectText;
using TestSupport::Dec;
using TestSupport::Text;
using TestSupport::ToMpz;
using TestSupport::Warned;

[[noreturn]] inline void Fail(const std::string& What) {
  std::fprintf(stderr, "MISMATCH: %s\n", What.c_str());
  std::abort();
}

inline void Check(bool Ok, const std::string& What) {
  if (!Ok) Fail(What);
}

// An optional sign and 1 or more decimal digits, nothing else.
inline bool PlainDecimal(std::string_view T) {
  if (!T.empty() && (T[0] == '+' || T[0] == '-')) T.remove_prefix(1);
  if (T.empty()) return false;
  for (char C : T)
    if (C < '0' || C > '9') return false;
  return true;
}

// What BigIntWrite may give: 0, or an optional "-" and digits without a leading zero.
inline bool WellWritten(std::string_view T) {
  if (T == "0") return true;
  if (!T.empty() && T[0] == '-') T.remove_prefix(1);
  if (T.empty() || T[0] == '0') return false;
  for (char C : T)
    if (C < '0' || C > '9') return false;
  return true;
}

// Every block taken since Mark came back (a release with another size is
// reported by the tests' heap itself).
struct LedgerMark {
  TestSupport::HeapLedger Start = TestSupport::Ledger();
  void CheckBalanced() const {
    const TestSupport::HeapLedger End = TestSupport::Ledger();
    Check(End.LiveBlocks == Start.LiveBlocks && End.LiveBytes == Start.LiveBytes,
          "heap blocks leaked");
  }
};

}  // namespace FuzzSupport
