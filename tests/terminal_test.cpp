// The program at a real terminal: a pseudo-terminal opened by the test.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "support/dialogue.h"

namespace {

class Terminal {
 public:
  Terminal() {
    termios Mode{};
    cfmakeraw(&Mode);
    // A cooked terminal, as a person's shell leaves it.
    Mode.c_iflag = ICRNL | IXON;
    Mode.c_oflag = OPOST | ONLCR;
    Mode.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK;
    Mode.c_cflag = CS8 | CREAD;
    Mode.c_cc[VINTR] = 3;
    Mode.c_cc[VEOF] = 4;
    Mode.c_cc[VMIN] = 1;
    Mode.c_cc[VTIME] = 0;
    Pid_ = forkpty(&Master_, nullptr, &Mode, nullptr);
    if (Pid_ == 0) {
      signal(SIGINT, SIG_DFL);
      execl(GCD_PROGRAM, GCD_PROGRAM, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Terminal() {
    if (Pid_ > 0 && !Reaped_) {
      kill(Pid_, SIGKILL);
      waitpid(Pid_, nullptr, 0);
    }
    if (Master_ >= 0) close(Master_);
  }
  bool Started() const { return Pid_ > 0; }

  // Reads the screen until it holds Text (or the time runs out).
  bool WaitFor(const std::string& Text, int Ms = 5000) {
    const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
    while (Screen_.find(Text) == std::string::npos) {
      const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
          End - std::chrono::steady_clock::now());
      if (Left.count() <= 0) return false;
      pollfd P{Master_, POLLIN, 0};
      if (poll(&P, 1, static_cast<int>(Left.count())) <= 0) return false;
      char Buf[4096];
      ssize_t N = read(Master_, Buf, sizeof Buf);
      if (N <= 0) return Screen_.find(Text) != std::string::npos;
      Screen_.append(Buf, static_cast<std::size_t>(N));
    }
    return true;
  }
  // Nothing more arrives within Ms.
  bool Quiet(int Ms) {
    pollfd P{Master_, POLLIN, 0};
    return poll(&P, 1, Ms) == 0;
  }
  void Type(const std::string& Keys) {
    ASSERT_EQ(write(Master_, Keys.data(), Keys.size()), static_cast<ssize_t>(Keys.size()));
  }
  int Wait() {
    int Status = 0;
    // Drain the screen so the child is never blocked on output.
    WaitFor("\x01never", 3000);
    waitpid(Pid_, &Status, 0);
    Reaped_ = true;
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
  }
  const std::string& Screen() const { return Screen_; }

 private:
  int Master_ = -1;
  pid_t Pid_ = -1;
  bool Reaped_ = false;
  std::string Screen_;
};

using namespace TestSupport::Console;

// The terminal turns each line end the program writes into CR CR LF.
std::string OnScreen(const std::string& Line) {
  return Line.substr(0, Line.size() - LineEnd.size()) + "\r\r\n";
}
const std::string BannerOnScreen = OnScreen(Banner);

TEST(Terminal, PromptsAppearBeforeTypingAndTheResultFollows) {
  Terminal T;
  ASSERT_TRUE(T.Started());
  ASSERT_TRUE(T.WaitFor(BannerOnScreen + First)) << T.Screen();
  EXPECT_TRUE(T.Quiet(200)) << "program went on without input";
  T.Type("-12\r");
  ASSERT_TRUE(T.WaitFor(Second)) << T.Screen();
  T.Type("18\r");
  ASSERT_TRUE(T.WaitFor("GCD (-12, 18) = 6")) << T.Screen();
  EXPECT_EQ(T.Wait(), 0);
  EXPECT_EQ(T.Screen(), BannerOnScreen + First + "-12\r\n" + Second + "18\r\nGCD (-12, 18) = 6");
}

TEST(Terminal, OneEndOfFileKeyAtAPromptIsAnEmptyToken) {
  Terminal T;
  ASSERT_TRUE(T.Started());
  ASSERT_TRUE(T.WaitFor(First)) << T.Screen();
  T.Type("\x04");
  ASSERT_TRUE(T.WaitFor(OnScreen(Empty) + Second)) << T.Screen();
  T.Type("\x04");
  ASSERT_TRUE(T.WaitFor("GCD (0, 0) = 0")) << T.Screen();
  EXPECT_EQ(T.Wait(), 0);
}

// Mid-line, the first end-of-file key only hands the line over, as at any
// terminal; the second ends the input and so the word.
TEST(Terminal, EndOfFileAfterTypedDigitsEndsTheWord) {
  Terminal T;
  ASSERT_TRUE(T.Started());
  ASSERT_TRUE(T.WaitFor(First));
  T.Type("21");
  ASSERT_TRUE(T.WaitFor(First + "21"));
  T.Type("\x04");
  EXPECT_TRUE(T.Quiet(300)) << T.Screen();
  T.Type("\x04");
  ASSERT_TRUE(T.WaitFor(Second)) << T.Screen();
  T.Type("14\r");
  ASSERT_TRUE(T.WaitFor("GCD (21, 14) = 7")) << T.Screen();
  EXPECT_EQ(T.Wait(), 0);
}

TEST(Terminal, InterruptKeyEndsWithStatus255) {
  Terminal T;
  ASSERT_TRUE(T.Started());
  ASSERT_TRUE(T.WaitFor(First));
  T.Type("12\r");
  ASSERT_TRUE(T.WaitFor(Second));
  T.Type("\x03");
  EXPECT_EQ(T.Wait(), 255);
}

}  // namespace
