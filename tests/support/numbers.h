// Test helpers: build numbers from words, look into records, talk to GMP.
#pragma once

#include <gtest/gtest.h>

#include "support/words.h"

namespace TestSupport {

// The record invariants: zero is canonical, a non-zero top word is non-zero.
inline ::testing::AssertionResult WellFormed(const BigInt& X) {
  const BigArith::TBigStruct* R = X.Number;
  if (R == nullptr) return ::testing::AssertionFailure() << "no record";
  if (R->Sign == 0) {
    if (R->Data != nullptr || R->Len != 0 || R->MemLen != 0)
      return ::testing::AssertionFailure() << "zero is not canonical";
    return ::testing::AssertionSuccess();
  }
  if (R->Sign != 1 && R->Sign != -1) return ::testing::AssertionFailure() << "bad sign";
  if (R->Len == 0 || R->Data == nullptr) return ::testing::AssertionFailure() << "empty non-zero";
  if (R->MemLen < R->Len) return ::testing::AssertionFailure() << "MemLen below Len";
  if (R->Data[R->Len - 1] == 0) return ::testing::AssertionFailure() << "top word is zero";
  if (R->Refs == 0) return ::testing::AssertionFailure() << "no shares";
  return ::testing::AssertionSuccess();
}

}  // namespace TestSupport
