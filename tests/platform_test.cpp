// The platform layer: heap ledger, stream failures and process end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bigarith/bigarith.h"
#include "bigarith/platform/policy.h"
#include "bigarith/platform/textstream.h"
#include "platform/heap.h"
#include "platform/process.h"
#include "support/heapledger.h"

namespace {

using BigArith::Platform::FreeMem;
using BigArith::Platform::GetMem;
using BigArith::Platform::TextStream;
using TestSupport::Ledger;

TEST(Heap, LedgerCountsBlocksAndBytes) {
  const auto Start = Ledger();
  void* P = GetMem(10);
  void* Q = GetMem(0);
  void* Big = GetMem(5000);  // beyond the pool
  EXPECT_EQ(Ledger().LiveBlocks, Start.LiveBlocks + 3);
  EXPECT_EQ(Ledger().LiveBytes, Start.LiveBytes + 5010);
  EXPECT_EQ(Ledger().Allocations, Start.Allocations + 3);
  FreeMem(Q, 0);
  FreeMem(P, 10);
  FreeMem(Big, 5000);
  EXPECT_EQ(Ledger().LiveBlocks, Start.LiveBlocks);
  EXPECT_EQ(Ledger().LiveBytes, Start.LiveBytes);
  FreeMem(nullptr, 5);
  EXPECT_EQ(Ledger().LiveBlocks, Start.LiveBlocks);
}

// A block released twice, or with another size, is reported and the process
// stops there, for pooled and for large blocks alike.
TEST(Heap, DoubleReleaseAndSizeMismatchAreReported) {
  for (std::size_t Bytes : {std::size_t{0}, std::size_t{24}, std::size_t{4000}}) {
    SCOPED_TRACE(Bytes);
    EXPECT_DEATH(
        {
          void* P = GetMem(Bytes);
          FreeMem(P, Bytes);
          FreeMem(P, Bytes);
        },
        "heap: block 0x[0-9a-f]+ released twice");
    EXPECT_DEATH(FreeMem(GetMem(Bytes), Bytes + 2),
                 "released with another size \\(allocated with [0-9]+ bytes, released with");
  }
}

// Blocks of the pool are reused, and a reused block holds what its new owner
// writes, not what the last one left.
TEST(Heap, PooledBlocksAreReusedWhole) {
  auto* A = static_cast<unsigned char*>(GetMem(40));
  std::memset(A, 0xAB, 40);
  FreeMem(A, 40);
  auto* B = static_cast<unsigned char*>(GetMem(40));
  std::memset(B, 0x11, 40);
  for (int I = 0; I < 40; ++I)
    ASSERT_EQ(B[I], 0x11);
  FreeMem(B, 40);
}

TEST(Heap, FailedAllocationEndsWithStatus203) {
  EXPECT_EXIT(
      {
        TestSupport::FailAllocationAfter(2);
        BigArith::BigInt X;
        X.AssignString("123456789");
      },
      ::testing::ExitedWithCode(203), "^Runtime error 203: out of memory\n$");
  EXPECT_EXIT(GetMem(static_cast<std::size_t>(-1)), ::testing::ExitedWithCode(203),
              "Runtime error 203");
}

TEST(Streams, WriteIntoClosedPipeIsAReportedFailureNotSigpipe) {
  EXPECT_EXIT(
      {
        int P[2];
        if (pipe(P) != 0) _exit(99);
        close(P[0]);
        BigArith::Platform::InstallConsolePolicy();
        TextStream F(P[1]);
        F.Write("text");
        F.Flush();
        _exit(0);
      },
      ::testing::ExitedWithCode(EPIPE),
      "^Runtime error 32: writing to descriptor [0-9]+ failed: .*\n$");
}

TEST(Streams, FullDeviceFailsAtTheFlush) {
  EXPECT_EXIT(
      {
        int Fd = open("/dev/full", O_WRONLY);
        if (Fd < 0) _exit(99);
        TextStream F(Fd);
        F.Write("small");  // waits in the buffer
        F.Flush();
        _exit(0);
      },
      ::testing::ExitedWithCode(ENOSPC), "^Runtime error 28: .*\n$");
}

TEST(Streams, BufferIsWrittenWhenItFills) {
  int P[2];
  ASSERT_EQ(pipe(P), 0);
  {
    TextStream F(P[1]);
    F.Write(std::string(127, 'x'));
    char C;
    EXPECT_EQ(fcntl(P[0], F_SETFL, O_NONBLOCK), 0);
    EXPECT_EQ(read(P[0], &C, 1), -1) << "written before the buffer filled";
    F.Write("yz");
    char Buf[256];
    EXPECT_EQ(read(P[0], Buf, sizeof Buf), 128);
    F.Flush();
    EXPECT_EQ(read(P[0], Buf, sizeof Buf), 1);
    EXPECT_EQ(Buf[0], 'z');
  }
  close(P[0]);
  close(P[1]);
}

TEST(Streams, ReadFromClosedDescriptorIsAReportedFailure) {
  EXPECT_EXIT(
      {
        TextStream F(1000);
        unsigned char C;
        F.ReadChar(C);
        _exit(0);
      },
      ::testing::ExitedWithCode(EBADF),
      "^Runtime error 9: reading from descriptor 1000 failed: .*\n$");
}

TEST(Streams, EndOfInputYieldsCode26AndConsumesNothing) {
  int P[2];
  ASSERT_EQ(pipe(P), 0);
  ASSERT_EQ(write(P[1], "a", 1), 1);
  TextStream F(P[0]);
  unsigned char C = 0;
  EXPECT_TRUE(F.ReadChar(C));
  EXPECT_EQ(C, 'a');
  close(P[1]);
  EXPECT_FALSE(F.ReadChar(C));
  EXPECT_EQ(C, 26);
  EXPECT_FALSE(F.ReadChar(C));
  EXPECT_EQ(C, 26);
  close(P[0]);
}

// Words read in bulk across the edges of the read-ahead buffer (4096
// characters) come out as one character at a time would give them, and the
// input is left just past the character that ended the last one.
TEST(Streams, WordsAcrossTheReadAheadBuffer) {
  struct Case {
    const char* Name;
    std::string Input;
    std::vector<std::string> Words;
    off_t Offset;  // after the words, given back
  };
  const std::string Eof(255, '\x1a');
  const Case Cases[] = {
      {"word across the edge",
       std::string(4090, ' ') + "123456789 x",
       {"123456789", "x" + std::string(254, '\x1a')},
       4101},
      {"delimiters across the edge", "a" + std::string(5000, '\n') + "b c", {"a", "b"}, 5003},
      {"255th character at the edge, the 256th after it",
       std::string(3841, ' ') + std::string(255, '7') + "8" + "9 ",
       {std::string(255, '7'), "9"},
       4099},
      {"end of input at the edge",
       std::string(4095, ' ') + "5",
       {"5" + std::string(254, '\x1a'), Eof},
       4096},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const int Fd = memfd_create("words", 0);
    ASSERT_EQ(write(Fd, C.Input.data(), C.Input.size()), static_cast<ssize_t>(C.Input.size()));
    lseek(Fd, 0, SEEK_SET);
    {
      TextStream F(Fd);
      for (const std::string& W : C.Words)
        EXPECT_EQ(std::string(BigArith::ReadWord(F, BigArith::WordDelimiters()).View()), W);
    }
    EXPECT_EQ(lseek(Fd, 0, SEEK_CUR), C.Offset);
    close(Fd);
  }
}

// A reader whose delimiters hold the end-of-input code ends its word there.
TEST(Streams, EndOfInputCodeAsADelimiterEndsTheWord) {
  const int Fd = memfd_create("words", 0);
  ASSERT_EQ(write(Fd, " 12", 3), 3);
  lseek(Fd, 0, SEEK_SET);
  TextStream F(Fd);
  const BigArith::CharSet Delims{' ', TextStream::EndOfInputChar};
  EXPECT_EQ(BigArith::ReadWord(F, Delims).View(), "12");
  EXPECT_EQ(BigArith::ReadWord(F, Delims).View(), "");
  close(Fd);
}

// What descriptor Fd holds from its start.
std::string Contents(int Fd) {
  std::string Out;
  char Buf[65536];
  ssize_t N;
  for (off_t At = 0; (N = pread(Fd, Buf, sizeof Buf, At)) > 0; At += N)
    Out.append(Buf, static_cast<std::size_t>(N));
  return Out;
}

// Several threads writing through Output at once, with the stream's own
// calls and the default hooks: every piece arrives whole, none is lost.
TEST(Streams, ThreadsWriteWholePieces) {
  constexpr int Threads = 4, Lines = 2000;
  BigArith::Output.Flush();
  const int File = memfd_create("threads-out", 0);
  ASSERT_GE(File, 0);
  const int Saved = dup(1);
  ASSERT_EQ(dup2(File, 1), 1);
  std::vector<std::thread> Pool;
  for (int T = 0; T < Threads; ++T) {
    Pool.emplace_back([T] {
      for (int L = 0; L < Lines; ++L) {
        const std::string Line = "thread " + std::to_string(T) + " line " + std::to_string(L);
        switch (L % 3) {
          case 0:
            BigArith::Output.WriteLn(Line);
            break;
          case 1:
            BigArith::_DoWarning(BigArith::Output, Line);
            break;
          default:  // a piece of its own, line end and all
            BigArith::_DoWriteString(BigArith::Output, Line + "\r\n");
        }
      }
    });
  }
  for (std::thread& T : Pool)
    T.join();
  BigArith::Output.Flush();
  dup2(Saved, 1);
  close(Saved);
  std::istringstream Text(Contents(File));
  close(File);
  std::map<int, int> Next;  // each thread's lines arrive in its order
  int Count = 0;
  for (std::string Line; std::getline(Text, Line); ++Count) {
    int T = -1, L = -1;
    ASSERT_EQ(std::sscanf(Line.c_str(), "thread %d line %d\r", &T, &L), 2) << Line;
    ASSERT_EQ(Line, "thread " + std::to_string(T) + " line " + std::to_string(L) + "\r");
    ASSERT_EQ(L, Next[T]++) << Line;
  }
  EXPECT_EQ(Count, Threads * Lines);
}

// Several threads reading words from one stream: each word goes to one of
// them, whole.
TEST(Streams, ThreadsReadWholeWords) {
  constexpr int Threads = 4, Words = 4000;
  std::string Input;
  for (int W = 0; W < Words; ++W)
    Input += "word" + std::to_string(W) + (W % 7 == 0 ? "\r\n" : " ");
  const int Fd = memfd_create("threads-in", 0);
  ASSERT_EQ(write(Fd, Input.data(), Input.size()), static_cast<ssize_t>(Input.size()));
  lseek(Fd, 0, SEEK_SET);
  std::vector<std::vector<std::string>> Got(Threads);
  {
    TextStream In(Fd);
    std::vector<std::thread> Pool;
    for (int T = 0; T < Threads; ++T) {
      Pool.emplace_back([&In, &Got, T] {
        for (;;) {
          const BigArith::ShortString W = BigArith::ReadWord(In, BigArith::WordDelimiters());
          if (W.View().front() == '\x1a') return;  // the end of input
          Got[T].emplace_back(W.View());
        }
      });
    }
    for (std::thread& T : Pool)
      T.join();
  }
  close(Fd);
  std::vector<std::string> All;
  for (const auto& G : Got)
    All.insert(All.end(), G.begin(), G.end());
  std::sort(All.begin(), All.end());
  std::vector<std::string> Expected;
  for (int W = 0; W < Words; ++W)
    Expected.push_back("word" + std::to_string(W));
  std::sort(Expected.begin(), Expected.end());
  EXPECT_EQ(All, Expected);
}

// Linking and using the library leaves the host's signal dispositions alone.
TEST(Process, LibraryInstallsNoSignalHandler) {
  BigArith::BigInt X;
  X.AssignString("-123456789");
  for (int Sig : {SIGINT, SIGPIPE, SIGTERM, SIGHUP}) {
    struct sigaction Now {};
    ASSERT_EQ(sigaction(Sig, nullptr, &Now), 0);
    EXPECT_EQ(Now.sa_handler, SIG_DFL) << "signal " << Sig;
  }
}

// The handler only records the interrupt; the next stream operation writes
// what is pending and ends the process with 255.
TEST(Process, ConsolePolicyEndsAKeyboardInterruptWithStatus255) {
  EXPECT_EXIT(
      {
        dup2(2, 1);  // standard output now goes where the death test can see it
        BigArith::Platform::InstallConsolePolicy();
        BigArith::Output.Write("pending");
        raise(SIGINT);
        BigArith::Output.Write(" and not this");
        _exit(7);
      },
      ::testing::ExitedWithCode(255), "^pending$");
  for (int Sig : {SIGINT, SIGHUP}) {  // an ignored one stays ignored (a background job, nohup)
    EXPECT_EXIT(
        {
          signal(Sig, SIG_IGN);
          BigArith::Platform::InstallConsolePolicy();
          raise(Sig);
          BigArith::Output.Write("x");
          _exit(7);
        },
        ::testing::ExitedWithCode(7), "");
  }
}

// A request to end is honoured as an interrupt is, but the process then
// ends by the signal itself; a handler of the host's own is left in place.
TEST(Process, ConsolePolicyEndsARequestToEndByItsSignal) {
  EXPECT_EXIT(
      {
        dup2(2, 1);
        BigArith::Platform::InstallConsolePolicy();
        BigArith::Output.Write("pending");
        raise(SIGTERM);
        BigArith::Output.Write(" and not this");
        _exit(7);
      },
      ::testing::KilledBySignal(SIGTERM), "^pending$");
  EXPECT_EXIT(
      {
        signal(SIGUSR1, [](int) { _exit(8); });
        BigArith::Platform::InstallConsolePolicy();
        raise(SIGUSR1);
        _exit(7);
      },
      ::testing::ExitedWithCode(8), "");
}

TEST(Process, HaltWritesPendingOutput) {
  EXPECT_EXIT(
      {
        dup2(2, 1);  // standard output now goes where the death test can see it
        BigArith::Output.Write("pending");
        BigArith::Platform::Halt(4);
      },
      ::testing::ExitedWithCode(4), "^pending$");
}

}  // namespace
