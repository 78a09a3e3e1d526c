// A fixture that fails a test whose heap blocks did not all come back, or came
// back with another size than they were allocated with.
#pragma once

#include <gtest/gtest.h>

#include "support/heapledger.h"

namespace TestSupport {

class LedgerChecked : public ::testing::Test {
 protected:
  void SetUp() override { Start_ = Ledger(); }
  void TearDown() override {
    const HeapLedger End = Ledger();
    EXPECT_EQ(End.LiveBlocks, Start_.LiveBlocks) << "heap blocks leaked or released twice";
    EXPECT_EQ(End.LiveBytes, Start_.LiveBytes) << "heap bytes leaked";
    // A release with another size than the allocation is reported at once,
    // and the process stops there.
  }

 private:
  HeapLedger Start_{};
};

}  // namespace TestSupport
