// An exhausted heap in the C++ face ends the process with exit status 203
// and the heap's one line, whether the library's own blocks or the text of a
// std::string cannot be had: nothing throws std::bad_alloc.
//
// This program replaces the global operator new, so that a test can make
// every allocation from a given size on fail in its death-test child.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <sstream>
#include <string>

#include "bigarith/cxx.h"
#include "support/heapledger.h"
#include "support/numbers.h"

namespace {

// operator new fails for this many bytes or more.
std::size_t FailNewFrom = static_cast<std::size_t>(-1);

}  // namespace

void* operator new(std::size_t Bytes) {
  if (Bytes >= FailNewFrom) throw std::bad_alloc();
  if (void* P = std::malloc(Bytes == 0 ? 1 : Bytes)) return P;
  throw std::bad_alloc();
}
void operator delete(void* P) noexcept {
  std::free(P);
}
void operator delete(void* P, std::size_t) noexcept {
  std::free(P);
}

namespace {

using BigArith::BigInt;

constexpr const char* OutOfMemory = "^Runtime error 203: out of memory\n$";

BigInt Sized(std::size_t Words) {
  BigInt X;
  TestSupport::SetWords(X, -1, TestSupport::Words(Words, 0x9876));
  return X;
}

// Each entry that makes text, with a number small enough that its working
// arrays are on the stack, so that only the text's own string allocates.
TEST(CxxHeapTest, TextThatCannotBeAllocatedEndsWith203) {
  const BigInt X = Sized(300);
  const auto Fails = [](const char* What, auto Make) {
    EXPECT_EXIT(
        {
          FailNewFrom = 1000;
          Make();
          std::exit(0);
        },
        ::testing::ExitedWithCode(203), OutOfMemory)
        << What;
  };
  Fails("ToString", [&X] { (void)BigArith::ToString(X); });
  Fails("ToString base 16", [&X] { (void)BigArith::ToString(X, 16); });
  Fails("ToString base 7", [&X] { (void)BigArith::ToString(X, 7); });
  Fails("<<", [&X] {
    std::ostringstream Os;
    Os << X;
  });
  Fails("<< hex", [&X] {
    std::ostringstream Os;
    Os << std::hex << X;
  });
  std::istringstream Sevens(std::string(1500, '7'));
  Fails(">>", [&Sevens] {
    BigInt Y;
    Sevens >> Y;
  });
  // A width no string can have.
  Fails("<< width", [&X] {
    std::ostringstream Os;
    Os.width(std::numeric_limits<std::streamsize>::max());
    Os << X;
  });
  // The same entries run normally when the heap gives what they ask.
  std::ostringstream Os;
  Os << std::hex << X;
  EXPECT_EQ(Os.str(), BigArith::ToString(X, 16));
}

// Numbers large enough that their working arrays come from the library's
// heap, which fails the same way.
TEST(CxxHeapTest, WorkingArraysThatCannotBeAllocatedEndWith203) {
  const BigInt X = Sized(3000);
  const std::string Hex = BigArith::ToString(X, 16);
  const auto Fails = [](const char* What, auto Make) {
    EXPECT_EXIT(
        {
          TestSupport::FailAllocationAfter(0);
          Make();
          std::exit(0);
        },
        ::testing::ExitedWithCode(203), OutOfMemory)
        << What;
  };
  Fails("ToString", [&X] { (void)BigArith::ToString(X); });
  Fails("ToString base 7", [&X] { (void)BigArith::ToString(X, 7); });
  Fails("Parse base 16", [&Hex] { (void)BigArith::Parse(Hex, 16); });
  const std::string Sixes(15000, '6');
  Fails("Parse base 7", [&Sixes] { (void)BigArith::Parse(Sixes, 7); });
  Fails("<<", [&X] {
    std::ostringstream Os;
    Os << X;
  });
}

}  // namespace
