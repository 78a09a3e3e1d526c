// A fixture that fails a test whose heap blocks did not all come back, or came
// back with another size than they were allocated with.
#pragma once

#include <gtest/gtest.h>

#include "platform/heap.h"

namespace TestSupport {

class LedgerChecked : public ::testing::Test {
 protected:
  void SetUp() override { Start_ = BigArith::Platform::Ledger(); }
  void TearDown() override {
    const BigArith::Platform::HeapLedger End = BigArith::Platform::Ledger();
    EXPECT_EQ(End.LiveBlocks, Start_.LiveBlocks) << "heap blocks leaked or released twice";
    EXPECT_EQ(End.LiveBytes, Start_.LiveBytes) << "heap bytes leaked";
    // A release with another size than the allocation is reported by the
    // heap itself, which then stops the process.
  }

 private:
  BigArith::Platform::HeapLedger Start_{};
};

}  // namespace TestSupport
