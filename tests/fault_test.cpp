// The console program in bad environments and on extreme input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <random>
#include <regex>
#include <string>

#include "support/child.h"
#include "support/dialogue.h"

namespace {

using TestSupport::ChildOptions;
using TestSupport::ChildResult;
using TestSupport::RunChild;

using namespace TestSupport::Console;
const std::string Normal = Dialogue("", "", "GCD (-12, 18) = 6");

// One line on standard error that names the error number.
void ExpectOneLineReport(const ChildResult& R, int Status) {
  EXPECT_EQ(R.Status, Status);
  EXPECT_TRUE(
      std::regex_match(R.Err, std::regex("Runtime error " + std::to_string(Status) + ": [^\n]*\n")))
      << R.Err;
}

// Standard output that cannot be written: the failure ends the program with
// the system's error number.
TEST(Faults, FailingStandardOutput) {
  struct Case {
    const char* Name;
    bool ChildOptions::*Fault;
    std::string Input;
    int Status;
  };
  const std::string Long = std::string(255, '7') + " " + std::string(255, '3');
  const Case Cases[] = {
      {"full device, found at the final flush", &ChildOptions::StdoutToDevFull, "-12\n18\n", 28},
      {"full device, found when the buffer fills", &ChildOptions::StdoutToDevFull, Long, 28},
      {"closed", &ChildOptions::CloseStdout, "-12\n18\n", 9},
      {"pipe whose reader has gone", &ChildOptions::StdoutReaderGone, "-12\n18\n", 32},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    ChildOptions O;
    O.*C.Fault = true;
    ExpectOneLineReport(RunChild(GCD_PROGRAM, C.Input, O), C.Status);
  }
}

TEST(Faults, StandardInputClosed) {
  ChildOptions O;
  O.CloseStdin = true;
  const ChildResult R = RunChild(GCD_PROGRAM, "", O);
  ExpectOneLineReport(R, 9);
  EXPECT_EQ(R.Out, Banner + First) << "pending output is written first";
}

// A file holding Bytes, its offset at the start, without a name.
int FileWith(const std::string& Bytes) {
  const int Fd = memfd_create("gcd-input", 0);
  if (Fd < 0 || write(Fd, Bytes.data(), Bytes.size()) != static_cast<ssize_t>(Bytes.size()))
    return -1;
  lseek(Fd, 0, SEEK_SET);
  return Fd;
}

// Fd opened again, for writing only.
int ReopenedForWritingOnly(int Fd) {
  return open(("/proc/self/fd/" + std::to_string(Fd)).c_str(), O_WRONLY | O_NOCTTY);
}

// Standard input open for writing only can never be read, so it fails as a
// closed one does, whatever the kind of descriptor, instead of being waited
// for.
TEST(Faults, StandardInputOpenForWritingOnly) {
  ChildOptions O;
  O.KillAfterMs = 5000;        // a wait for ever fails in seconds
  O.StdinIsOutputPipe = true;  // { gcd 0<&1; } | cat
  ChildResult R = RunChild(GCD_PROGRAM, "-12\n18\n", O);
  ExpectOneLineReport(R, EBADF);
  EXPECT_EQ(R.Out, Banner + First);

  const int Terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(Terminal, 0);
  ASSERT_EQ(grantpt(Terminal), 0);
  ASSERT_EQ(unlockpt(Terminal), 0);
  const int File = FileWith("-12\n18\n");
  const std::pair<const char*, int> Kinds[] = {
      {"terminal", open(ptsname(Terminal), O_WRONLY | O_NOCTTY)},
      {"file", ReopenedForWritingOnly(File)}};
  for (const auto& [Kind, Fd] : Kinds) {
    SCOPED_TRACE(Kind);
    ASSERT_GE(Fd, 0);
    ChildOptions W;
    W.KillAfterMs = 5000;
    W.StdinFd = Fd;
    R = RunChild(GCD_PROGRAM, "", W);
    ExpectOneLineReport(R, EBADF);
    EXPECT_EQ(R.Out, Banner + First);
    close(Fd);
  }
  close(File);
  close(Terminal);
}

// Every way out of the program leaves seekable standard input just past the
// last character used, as a normal run does.
TEST(Faults, InputIsGivenBackOnEveryWayOut) {
  struct Case {
    const char* Name;
    ChildOptions Options;
    int Status;
  };
  Case Cases[] = {{"full device", {}, ENOSPC},
                  {"closed output", {}, EBADF},
                  {"second interrupt while held up", {}, 255}};
  Cases[0].Options.StdoutToDevFull = true;
  Cases[1].Options.CloseStdout = true;
  Cases[2].Options.StdoutFull = true;
  Cases[2].Options.InterruptsWhileWriting = 2;
  for (Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const int Fd = FileWith("-12\n18\nmore\n");
    ASSERT_GE(Fd, 0);
    C.Options.StdinFd = Fd;
    const ChildResult R = RunChild(GCD_PROGRAM, "", C.Options);
    EXPECT_EQ(R.Status, C.Status) << R.Err;
    EXPECT_EQ(lseek(Fd, 0, SEEK_CUR), 7);
    close(Fd);
  }
}

// The one-line report held up on a full standard error: a first interrupt
// lets it go on, a second ends the wait.
TEST(Faults, AFailureReportHeldUpEndsAtTheSecondInterrupt) {
  ChildOptions O;
  O.StdoutToDevFull = true;
  O.StderrFull = true;
  O.InterruptsWhileWriting = 1;
  ChildResult R = RunChild(GCD_PROGRAM, "-12\n18\n", O);
  ASSERT_GT(R.ErrPrefill, 0u);
  ASSERT_EQ(R.Err.compare(0, R.ErrPrefill, std::string(R.ErrPrefill, 'x')), 0);
  EXPECT_EQ(R.Status, ENOSPC);
  EXPECT_EQ(R.Err.substr(R.ErrPrefill).rfind("Runtime error 28: ", 0), 0u)
      << R.Err.substr(R.ErrPrefill);

  O.InterruptsWhileWriting = 2;
  R = RunChild(GCD_PROGRAM, "-12\n18\n", O);
  EXPECT_EQ(R.Status, 255);
  EXPECT_EQ(R.Err.size(), R.ErrPrefill) << "the report was written after all";
}

// A request to end (SIGTERM, SIGHUP and the like) while the program waits
// for input: what it wrote so far is written, and it ends by that signal.
TEST(Faults, RequestToEndWritesPendingOutputAndEndsByTheSignal) {
  const rlimit NoCore{0, 0};  // SIGQUIT's default action would leave a core file
  ASSERT_EQ(setrlimit(RLIMIT_CORE, &NoCore), 0);
  for (int Sig : {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) {
    SCOPED_TRACE(strsignal(Sig));
    ChildOptions O;
    O.SendSignalAfterStart = Sig;
    const ChildResult R = RunChild(GCD_PROGRAM, "", O);
    EXPECT_EQ(R.Status, 128 + Sig);
    EXPECT_EQ(R.Out, Banner + First);
    EXPECT_EQ(R.Err, "");
  }
}

// Ctrl-C while the program waits: what it wrote so far (buffered, since the
// output is a pipe) is written before it ends with 255.
TEST(Faults, InterruptWhileWaitingForInput) {
  ChildOptions O;
  O.SendSignalAfterStart = SIGINT;
  const ChildResult R = RunChild(GCD_PROGRAM, "", O);
  EXPECT_EQ(R.Status, 255);
  EXPECT_EQ(R.Out, Banner + First);
  EXPECT_EQ(R.Err, "");
}

// Ctrl-C while the program is held up writing its output (into a full pipe):
// the write under way goes on, then the program ends with 255; the text it
// was writing is not dropped. A second Ctrl-C ends it at once.
TEST(Faults, InterruptWhileWriting) {
  ChildOptions O;
  O.StdoutFull = true;
  O.InterruptsWhileWriting = 1;
  ChildResult R = RunChild(GCD_PROGRAM, "-12\n18\n", O);
  EXPECT_EQ(R.Status, 255) << R.Err;
  EXPECT_EQ(R.Err, "");
  ASSERT_GT(R.Prefill, 0u);
  EXPECT_TRUE(R.Out == std::string(R.Prefill, 'x') + Normal)
      << "the text being written was not kept: " << R.Out.substr(R.Prefill);

  O.InterruptsWhileWriting = 2;
  R = RunChild(GCD_PROGRAM, "-12\n18\n", O);
  EXPECT_EQ(R.Status, 255) << R.Err;
  EXPECT_TRUE(R.Out == std::string(R.Prefill, 'x'))
      << "the second interrupt did not end the wait: " << R.Out.substr(R.Prefill);
}

// Descriptors a parent left non-blocking: input that is not there yet and a
// pipe that is full for now are waited for.
TEST(Faults, NonBlockingDescriptorsAreWaitedFor) {
  ChildOptions In;
  In.StdinNonBlocking = true;
  In.FeedAfterMs = 300;
  ChildResult R = RunChild(GCD_PROGRAM, "-12\n18\n", In);
  EXPECT_EQ(R.Status, 0) << R.Err;
  EXPECT_EQ(R.Out, Normal);

  ChildOptions Out;
  Out.StdoutFullNonBlocking = true;
  Out.ReadAfterMs = 300;
  R = RunChild(GCD_PROGRAM, "-12\n18\n", Out);
  EXPECT_EQ(R.Status, 0) << R.Err;
  ASSERT_GT(R.Prefill, 0u);
  EXPECT_EQ(R.Out, std::string(R.Prefill, 'x') + Normal);
}

// A file-size limit is a write failure like any other (EFBIG), not death by
// SIGXFSZ.
TEST(Faults, FileSizeLimitIsAReportedWriteFailure) {
  char Path[] = "/tmp/gcd-fsize-XXXXXX";
  const int Fd = mkstemp(Path);
  ASSERT_GE(Fd, 0);
  close(Fd);
  ChildOptions O;
  O.Args = {"-c", "ulimit -f 0; exec \"$0\" > \"$1\"", GCD_PROGRAM, Path};
  const ChildResult R = RunChild("/bin/sh", "-12\n18\n", O);
  unlink(Path);
  ExpectOneLineReport(R, EFBIG);
}

// A write() that writes nothing and reports no error is a failure, not a
// reason to try again for ever.
TEST(Faults, WriteThatWritesNothingIsAFailure) {
  ChildOptions O;
  const char* Asan = std::getenv("ASAN_OPTIONS");  // a sanitizer build must let it in first
  O.Env = {"LD_PRELOAD=" ZERO_WRITE_LIBRARY,
           "ASAN_OPTIONS=" + std::string(Asan ? Asan : "") + ":verify_asan_link_order=0"};
  // The program itself is linked statically; its dynamic twin takes the preload.
  const ChildResult R = RunChild(GCD_TESTING_PROGRAM, "-12\n18\n", O);
  ExpectOneLineReport(R, EIO);
}

// Standard input that can seek is left just past the last character used, so
// whoever reads it next gets the rest.
TEST(Faults, SeekableInputIsLeftPastTheLastCharacterUsed) {
  const std::pair<std::string, off_t> Cases[] = {
      {"-12 18 and the rest\n", 7},               // the blank after 18 is used to end it
      {"-12\n18\nmore\n", 7},                     // so is the line feed
      {"  4\r\n\t6", 7},                          // the end of the file
      {std::string(300, '1') + " 5 rest", 301}};  // the second token: the last 44 ones
  for (const auto& [Input, Offset] : Cases) {
    char Path[] = "/tmp/gcd-input-XXXXXX";
    const int Fd = mkstemp(Path);
    ASSERT_GE(Fd, 0);
    unlink(Path);
    ASSERT_EQ(write(Fd, Input.data(), Input.size()), static_cast<ssize_t>(Input.size()));
    lseek(Fd, 0, SEEK_SET);
    ChildOptions O;
    O.StdinFd = Fd;
    const ChildResult R = RunChild(GCD_PROGRAM, "", O);
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(lseek(Fd, 0, SEEK_CUR), Offset) << Input;
    close(Fd);
  }
}

// A host's static objects may use the library's streams while the process
// ends, before or after the streams' own destructors: what they write
// arrives, and what they read is used up to the character they used.
TEST(Faults, StreamsServeStaticDestructorsOfTheHost) {
  const int Fd = FileWith("12 34 rest");
  ASSERT_GE(Fd, 0);
  ChildOptions O;
  O.StdinFd = Fd;
  const ChildResult R = RunChild(LATE_WRITER_PROGRAM, "", O);
  EXPECT_EQ(R.Status, 0) << R.Err;
  EXPECT_EQ(R.Out, "first:12;early;late:34");
  EXPECT_EQ(lseek(Fd, 0, SEEK_CUR), 6);
  close(Fd);
}

// Every allocation of a run fails in turn: each such run ends with the one
// line and status 203, and what it wrote before is the start of a normal run.
// Standard input, a file, is left just past the last character used: past
// the first number once the second prompt is out, past the second once the
// result line is.
TEST(Faults, EachFailingAllocationEndsWithStatus203) {
  const std::string Input = std::string(200, '9') + "\n-" + std::string(150, '3') + "\nrest\n";
  const ChildResult Good = RunChild(GCD_TESTING_PROGRAM, Input);
  ASSERT_EQ(Good.Status, 0);
  int Failures = 0;
  for (int After = 0; After < 1000; ++After) {
    ChildOptions O;
    O.Env = {"BIGARITH_FAIL_ALLOCATION_AFTER=" + std::to_string(After)};
    O.StdinFd = FileWith(Input);
    ASSERT_GE(O.StdinFd, 0);
    const ChildResult R = RunChild(GCD_TESTING_PROGRAM, "", O);
    const off_t Offset = lseek(O.StdinFd, 0, SEEK_CUR);
    close(O.StdinFd);
    if (R.Status == 0) {
      EXPECT_EQ(R.Out, Good.Out);
      break;
    }
    ++Failures;
    ExpectOneLineReport(R, 203);
    EXPECT_EQ(Good.Out.compare(0, R.Out.size(), R.Out), 0) << "after " << After;
    const off_t Used = R.Out.find(Second) != std::string::npos  ? 353
                       : R.Out.find(First) != std::string::npos ? 201
                                                                : 0;
    EXPECT_EQ(Offset, Used) << "after " << After << ": " << R.Out;
  }
  // Reading, both numbers' records, the result's and the writing.
  EXPECT_GT(Failures, 5);
}

struct ExtremeCase {
  const char* Name;
  std::string Input;
  std::string Result;  // the result line, or empty to check its shape only
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ExtremeCase& C, std::ostream* Os) {
  *Os << C.Name;
}

class ExtremeInput : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(ExtremeInput, EndsWithADefinedResultLine) {
  const ChildResult R = RunChild(GCD_PROGRAM, GetParam().Input);
  EXPECT_EQ(R.Status, 0);
  EXPECT_EQ(R.Err, "");
  ASSERT_EQ(R.Out.compare(0, Banner.size(), Banner), 0);
  const std::size_t At = R.Out.rfind("GCD (");
  ASSERT_NE(At, std::string::npos) << R.Out;
  const std::string Line = R.Out.substr(At);
  EXPECT_TRUE(std::regex_match(
      Line, std::regex(R"(GCD \((-?[1-9][0-9]*|0), (-?[1-9][0-9]*|0)\) = ([1-9][0-9]*|0))")))
      << Line;
  if (!GetParam().Result.empty()) {
    EXPECT_EQ(Line, GetParam().Result);
  }
}

std::string HighBytes() {
  std::string S;
  for (int C = 128; C < 256; ++C)
    S += static_cast<char>(C);
  return S;
}

std::string ManyTokens() {
  std::string S;
  for (int I = 0; I < 10000; ++I)
    S += std::to_string(I + 4) + " ";
  return S + "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtremeInput,
    ::testing::Values(
        ExtremeCase{"MegabyteOfDigits", std::string(1 << 20, '7') + "\n", ""},
        ExtremeCase{"NulBytes", std::string("1\0002 \0003", 6), ""},
        ExtremeCase{"HighBytesInsideAndAround", HighBytes() + " 12" + HighBytes() + "34 \xff", ""},
        ExtremeCase{"OnlyDelimiters", std::string(5000, ' ') + "\t\r\n\n\r\t", "GCD (0, 0) = 0"},
        ExtremeCase{"Code26InInput",
                    "\x1a"
                    "12\x1a 18\n",
                    "GCD (12, 18) = 6"},
        ExtremeCase{"TenThousandTokens", ManyTokens(), "GCD (4, 5) = 1"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
