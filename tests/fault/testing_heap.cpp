// Linked into a test-only build of the console program: the heap fails after
// as many allocations as BIGARITH_FAIL_ALLOCATION_AFTER says. The real
// program reads no environment.
#include <cstdlib>

#include "bigarith/bigarith.h"
#include "support/heapledger.h"

namespace {

const bool Armed = [] {
  const char* After = std::getenv("BIGARITH_FAIL_ALLOCATION_AFTER");
  if (After != nullptr) TestSupport::FailAllocationAfter(std::atol(After));
  return After != nullptr;
}();

}  // namespace
