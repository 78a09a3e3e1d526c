// The platform layer: heap ledger, stream failures and process end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

// Linking and using the library leaves the host's signal dispositions alone.
TEST(Process, LibraryInstallsNoSignalHandler) {
  BigArith::BigInt X;
  X.AssignString("-123456789");
  for (int Sig : {SIGINT, SIGPIPE}) {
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
  EXPECT_EXIT(
      {
        signal(SIGINT, SIG_IGN);  // an ignored interrupt stays ignored
        BigArith::Platform::InstallConsolePolicy();
        raise(SIGINT);
        BigArith::Output.Write("x");
        _exit(7);
      },
      ::testing::ExitedWithCode(7), "");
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
