// The console program, run as a child process: its dialogue byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bigarith/version.h"

#include "support/child.h"
#include "support/dialogue.h"
#include "support/dialogue_test.h"

namespace {

using TestSupport::ConsoleTest;
using TestSupport::DialogueCase;
using TestSupport::RunChild;
using namespace TestSupport::Console;

// Each row pairs an input text with the whole expected output, which Dialogue builds from the
// warnings for the first and second number and the result line. The rows cover separators, signs,
// missing numbers, which count as zero with a warning, and malformed tokens, which still yield a
// number. The options test calls RunChild itself, because it must also see standard error and the
// exit status.
INSTANTIATE_TEST_SUITE_P(
    Dialogues, ConsoleTest,
    ::testing::Values(
        DialogueCase{"TwoLines", "-12\n18\n", Dialogue("", "", "GCD (-12, 18) = 6")},
        DialogueCase{"OneLine", "-12 18\n", Dialogue("", "", "GCD (-12, 18) = 6")},
        DialogueCase{"EmptyInput", "", Dialogue(Empty, Empty, "GCD (0, 0) = 0")},
        DialogueCase{"ZeroAndNegative", "0\n-7\n", Dialogue("", "", "GCD (0, -7) = 7")},
        DialogueCase{"EchoAsParsed", "+0012\n18\n", Dialogue("", "", "GCD (12, 18) = 6")},
        DialogueCase{"MinusZero", "-0 -0000\n", Dialogue("", "", "GCD (0, 0) = 0")},
        DialogueCase{"WarningsBetweenPrompts", "12a45\n-\n",
                     Dialogue(BadGroup, SignOnly, "GCD (10002, 0) = 10002")},
        DialogueCase{"OneNumberThenEnd", "15\n", Dialogue("", Empty, "GCD (15, 0) = 15")},
        DialogueCase{"CrLf", "-12\r\n18\r\n", Dialogue("", "", "GCD (-12, 18) = 6")},
        DialogueCase{"NoFinalLineEnd", "-12\n18", Dialogue("", "", "GCD (-12, 18) = 6")},
        DialogueCase{"TabsAndCrOnly", "\t-12\r\t18\r", Dialogue("", "", "GCD (-12, 18) = 6")},
        DialogueCase{"Hex", "$FF 1-$FF\n", Dialogue("", BadGroup, "GCD (255, 10001) = 1")},
        DialogueCase{"ExtraTokensIgnored", "4 6 8 10\n", Dialogue("", "", "GCD (4, 6) = 2")}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Options: --help and --version on standard output with status 0; anything
// else is one usage line on standard error and status 2, without the dialogue.
TEST(ConsoleOptions, HelpVersionAndUsage) {
  TestSupport::ChildOptions O;
  O.Args = {"--help"};
  // The input is a valid pair, so a program that ignored its option would print the dialogue and
  // fail the output checks.
  TestSupport::ChildResult R = RunChild(GCD_PROGRAM, "4 6\n", O);
  // Searching backwards from position 0 can match only there, so this is a prefix test; further
  // help text may follow.
  EXPECT_EQ(R.Out.rfind("Usage: gcd [--help | --version]\n", 0), 0u) << R.Out;
  EXPECT_NE(R.Out.find("--version"), std::string::npos);
  EXPECT_EQ(R.Err, "");
  EXPECT_EQ(R.Status, 0);

  O.Args = {"--version"};
  R = RunChild(GCD_PROGRAM, "4 6\n", O);
  EXPECT_EQ(R.Out, "gcd (BigArith) " BIGARITH_VERSION_STRING "\n");
  EXPECT_EQ(R.Status, 0);

  // In turn: an unknown option, a number given as an argument, two options that are valid only
  // alone, and an empty argument. No list may be empty, since the failure message reads Args[0].
  for (const std::vector<std::string>& Args :
       {std::vector<std::string>{"-x"}, {"12"}, {"--help", "--version"}, {""}}) {
    O.Args = Args;
    R = RunChild(GCD_PROGRAM, "4 6\n", O);
    EXPECT_EQ(R.Out, "") << Args[0];
    // One line end in all means that any explanation has to share its line with the usage text,
    // which may therefore start anywhere in it.
    EXPECT_EQ(std::count(R.Err.begin(), R.Err.end(), '\n'), 1) << R.Err;
    EXPECT_NE(R.Err.find("Usage: gcd [--help | --version]"), std::string::npos) << R.Err;
    EXPECT_EQ(R.Status, 2);
  }
}

}  // namespace
