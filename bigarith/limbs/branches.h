// Internal: how often the long division's rare branches have run in this
// process, so that tests can show they reach them (and never reach those
// that cannot happen, such as adding back after a two-limb divisor).
#pragma once

#include <cstdint>

namespace BigArith::Detail {

struct DivBranchCounts {
  std::uint64_t LargestDigit;      // top limbs equal: the trial digit is 2^64 - 1
  std::uint64_t SecondCorrection;  // the correction test lowered a digit twice
  std::uint64_t AddBack;           // the subtraction went below zero (D6)
};

DivBranchCounts DivBranches();

}  // namespace BigArith::Detail
