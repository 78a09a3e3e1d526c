// Test helper: a table of console dialogues, each run as the program's input
// and compared with its whole output.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/child.h"

namespace TestSupport {

struct DialogueCase {
  const char* Name;
  std::string Input;
  std::string Output;
};

// Names the case in test listings instead of dumping its bytes.
inline void PrintTo(const DialogueCase& C, std::ostream* Os) {
  *Os << C.Name;
}

class ConsoleTest : public ::testing::TestWithParam<DialogueCase> {};

TEST_P(ConsoleTest, OutputAndStatus) {
  const ChildResult R = RunChild(GCD_PROGRAM, GetParam().Input);
  EXPECT_EQ(R.Out, GetParam().Output);
  EXPECT_EQ(R.Err, "");
  EXPECT_EQ(R.Status, 0);
}

}  // namespace TestSupport
