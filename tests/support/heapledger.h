// The tests' heap: the library's own, behind its hook pair, with a ledger of
// what is live, a check of every release and an allocation that fails on
// purpose. A program that includes this header has it from its first
// allocation on (it is installed before any static initialiser of the
// program's own runs). Counted from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/heap.h"

#if defined(__SANITIZE_ADDRESS__)
#define TESTSUPPORT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESTSUPPORT_ASAN 1
#endif
#endif
#ifdef TESTSUPPORT_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace TestSupport {

struct HeapLedger {
  std::uint64_t LiveBlocks;   // blocks handed out and not yet released
  std::uint64_t LiveBytes;    // their byte sizes added up
  std::uint64_t Allocations;  // every GetMem so far
};

namespace LedgerDetail {

// In front of every block: its size and whether it is live.
struct Header {
  std::uint64_t Bytes;
  std::uint64_t State;
};
constexpr std::uint64_t LiveBlock = 0x4C495645424C4F43;  // "LIVEBLOC"
constexpr std::uint64_t FreeBlock = 0x46524545424C4F43;  // "FREEBLOC"

inline std::atomic<std::uint64_t> LiveBlocks{0}, LiveBytes{0}, Allocations{0};
inline std::atomic<long> Countdown{-1};

// A block released twice or with the wrong size: said plainly, then abort.
[[noreturn]] inline void Fault(const void* P, const char* What, std::uint64_t A, std::uint64_t B) {
  std::fprintf(stderr, "heap: block %p %s", P, What);
  if (A != B) {
    std::fprintf(stderr, " (allocated with %llu bytes, released with %llu)",
                 static_cast<unsigned long long>(A), static_cast<unsigned long long>(B));
  }
  std::fputc('\n', stderr);
  std::abort();
}

inline void* Get(std::size_t Bytes) {
  if (Countdown.load(std::memory_order_relaxed) >= 0 &&
      Countdown.fetch_sub(1, std::memory_order_relaxed) == 0) {
    BigArith::Platform::OutOfMemory();
  }
  if (Bytes > SIZE_MAX / 2) BigArith::Platform::OutOfMemory();
  auto* H = static_cast<Header*>(BigArith::Platform::DefaultGetMem(sizeof(Header) + Bytes));
  *H = Header{Bytes, LiveBlock};
  LiveBlocks.fetch_add(1, std::memory_order_relaxed);
  Allocations.fetch_add(1, std::memory_order_relaxed);
  LiveBytes.fetch_add(Bytes, std::memory_order_relaxed);
  return H + 1;
}

inline void Free(void* P, std::size_t Bytes) {
  Header* H = static_cast<Header*>(P) - 1;
#ifdef TESTSUPPORT_ASAN
  // A released block is poisoned: its header is not to be read.
  if (__asan_address_is_poisoned(H)) Fault(P, "released twice, or never allocated", 0, 0);
#endif
  if (H->State != LiveBlock) Fault(P, "released twice, or never allocated", 0, 0);
  if (H->Bytes != Bytes) Fault(P, "released with another size", H->Bytes, Bytes);
  H->State = FreeBlock;
  LiveBlocks.fetch_sub(1, std::memory_order_relaxed);
  LiveBytes.fetch_sub(Bytes, std::memory_order_relaxed);
  BigArith::Platform::DefaultFreeMem(H, sizeof(Header) + Bytes);
}

// Before the program's own static initialisers (priority 101 comes first),
// so before any block is taken. Every file that includes this header has one;
// they all install the same pair.
[[gnu::constructor(101)]] static void Install() {
  BigArith::Platform::SetHeapHooks(Get, Free);
}

}  // namespace LedgerDetail

// A snapshot of the counters.
inline HeapLedger Ledger() {
  using namespace LedgerDetail;
  return {LiveBlocks.load(std::memory_order_relaxed), LiveBytes.load(std::memory_order_relaxed),
          Allocations.load(std::memory_order_relaxed)};
}

// The next Count allocations succeed, the one after fails (and ends the
// process as an exhausted heap does). A negative Count switches it off.
inline void FailAllocationAfter(long Count) {
  LedgerDetail::Countdown.store(Count < 0 ? -1 : Count, std::memory_order_relaxed);
}

}  // namespace TestSupport
