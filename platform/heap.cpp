#include "platform/heap.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/process.h"

// The memory checkers are told what the pool does, so that they see its
// blocks as they see malloc's: AddressSanitizer through manual poisoning,
// valgrind through its memory-pool client requests (a few instructions that
// do nothing outside valgrind).
#if defined(__SANITIZE_ADDRESS__)
#define BIGARITH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BIGARITH_ASAN 1
#endif
#endif
#ifdef BIGARITH_ASAN
#include <sanitizer/asan_interface.h>
#define POISON(P, N) ASAN_POISON_MEMORY_REGION(P, N)
#define UNPOISON(P, N) ASAN_UNPOISON_MEMORY_REGION(P, N)
#else
#define POISON(P, N) ((void)(P), (void)(N))
#define UNPOISON(P, N) ((void)(P), (void)(N))
#endif
#if __has_include(<valgrind/memcheck.h>)
#include <valgrind/memcheck.h>
#else
#define VALGRIND_CREATE_MEMPOOL(Pool, Rz, Zeroed) ((void)0)
#define VALGRIND_MEMPOOL_ALLOC(Pool, P, N) ((void)0)
#define VALGRIND_MEMPOOL_FREE(Pool, P) ((void)0)
#define VALGRIND_MAKE_MEM_NOACCESS(P, N) ((void)0)
#define VALGRIND_MAKE_MEM_DEFINED(P, N) ((void)0)
#define VALGRIND_MAKE_MEM_UNDEFINED(P, N) ((void)0)
#endif

#if defined(BIGARITH_HEAP_LEDGER) || !defined(NDEBUG)
#define BIGARITH_HEAP_CHECKS 1
#endif

namespace BigArith::Platform {

namespace {

[[noreturn]] void OutOfMemory() {
  RunError(203, "out of memory");
}

#if defined(BIGARITH_HEAP_CHECKS) || defined(BIGARITH_ASAN)
// A block released twice or with the wrong size: said plainly, then abort.
[[noreturn]] void HeapFault(const void* P, const char* What, std::size_t A, std::size_t B) {
  std::fprintf(stderr, "heap: block %p %s", P, What);
  if (A != B) std::fprintf(stderr, " (allocated with %zu bytes, released with %zu)", A, B);
  std::fputc('\n', stderr);
  std::abort();
}
#endif

#ifdef BIGARITH_HEAP_CHECKS
// In front of every block: its size and whether it is live.
struct BlockHeader {
  std::uint64_t Bytes;
  std::uint64_t State;
};
constexpr std::uint64_t LiveBlock = 0x4C495645424C4F43;  // "LIVEBLOC"
constexpr std::uint64_t FreeBlock = 0x46524545424C4F43;  // "FREEBLOC"
constexpr std::size_t HeaderBytes = sizeof(BlockHeader);

#else
constexpr std::size_t HeaderBytes = 0;
#endif

#ifdef BIGARITH_HEAP_LEDGER
constinit HeapLedger TheLedger{0, 0, 0};
constinit long FailCountdown = -1;
#endif

#ifndef BIGARITH_NO_HEAP_POOL
// Small blocks (records and short word arrays) come from a pool: one free
// list per 16-byte size class, refilled from 64 KiB chunks. Freed blocks go
// back to their list, so a computation that keeps making and dropping numbers
// of similar sizes stops calling malloc altogether. Larger blocks go to
// malloc directly. The size given back on release picks the class.
constexpr std::size_t Granule = 16;
constexpr std::size_t MaxPooled = 1024;
constexpr std::size_t Classes = MaxPooled / Granule + 1;
constexpr std::size_t ChunkBytes = 64 * 1024;

struct FreeLink {
  FreeLink* Next;
};
struct Chunk {
  Chunk* Previous;  // every chunk stays reachable from the newest one
};

constinit FreeLink* FreeLists[Classes] = {};
constinit Chunk* Chunks = nullptr;
constinit char* ChunkPos = nullptr;
constinit char* ChunkEnd = nullptr;
constinit bool PoolAnnounced = false;

// The class of a block of Total bytes, header included; 0 for malloc's.
std::size_t ClassOf(std::size_t Total) {
  if (Total > MaxPooled) return 0;
  return Total == 0 ? 1 : (Total + Granule - 1) / Granule;
}

// A free block is no-one's, its link included: the pool opens the link only
// for the moment it reads or writes it.
FreeLink* LinkAfter(FreeLink* B) {
  UNPOISON(B, sizeof(FreeLink));
  VALGRIND_MAKE_MEM_DEFINED(B, sizeof(FreeLink));
  FreeLink* Next = B->Next;
  POISON(B, sizeof(FreeLink));
  VALGRIND_MAKE_MEM_NOACCESS(B, sizeof(FreeLink));
  return Next;
}

void* PoolTake(std::size_t Class, std::size_t Total) {
  void* P;
  if (FreeLink* B = FreeLists[Class]) {
    FreeLists[Class] = LinkAfter(B);
    P = B;
  } else {
    const std::size_t Size = Class * Granule;
    if (static_cast<std::size_t>(ChunkEnd - ChunkPos) < Size) {
      auto* C = static_cast<Chunk*>(std::malloc(ChunkBytes));
      if (C == nullptr) OutOfMemory();
      if (!PoolAnnounced) {
        PoolAnnounced = true;
        VALGRIND_CREATE_MEMPOOL(FreeLists, 0, 0);
      }
      C->Previous = Chunks;
      Chunks = C;
      ChunkPos = reinterpret_cast<char*>(C) + Granule;
      ChunkEnd = reinterpret_cast<char*>(C) + ChunkBytes;
      POISON(ChunkPos, ChunkBytes - Granule);
      VALGRIND_MAKE_MEM_NOACCESS(ChunkPos, ChunkBytes - Granule);
    }
    P = ChunkPos;
    ChunkPos += Size;
  }
  // Only the bytes asked for become usable: the rest of the class is slack.
  // (At least one, so that even an empty block reads as live.)
  UNPOISON(P, Total == 0 ? 1 : Total);
  VALGRIND_MEMPOOL_ALLOC(FreeLists, P, Total);
  return P;
}

void PoolGive(void* P, std::size_t Class) {
  auto* B = static_cast<FreeLink*>(P);
  UNPOISON(B, sizeof(FreeLink));
  VALGRIND_MAKE_MEM_UNDEFINED(B, sizeof(FreeLink));  // the block may be smaller than a link
  B->Next = FreeLists[Class];
  FreeLists[Class] = B;
  POISON(P, Class * Granule);
  VALGRIND_MEMPOOL_FREE(FreeLists, P);
}
#endif

}  // namespace

void* GetMem(std::size_t Bytes) {
#ifdef BIGARITH_HEAP_LEDGER
  if (FailCountdown >= 0) {
    if (FailCountdown == 0) OutOfMemory();
    --FailCountdown;
  }
#endif
  if (Bytes > SIZE_MAX / 2) OutOfMemory();
  const std::size_t Total = HeaderBytes + Bytes;
  void* Raw;
#ifndef BIGARITH_NO_HEAP_POOL
  if (const std::size_t Class = ClassOf(Total)) {
    Raw = PoolTake(Class, Total);
  } else
#endif
  {
    Raw = std::malloc(Total == 0 ? 1 : Total);
    if (Raw == nullptr) OutOfMemory();
  }
#ifdef BIGARITH_HEAP_LEDGER
  ++TheLedger.LiveBlocks;
  ++TheLedger.Allocations;
  TheLedger.LiveBytes += Bytes;
#endif
#ifdef BIGARITH_HEAP_CHECKS
  auto* Header = static_cast<BlockHeader*>(Raw);
  *Header = BlockHeader{Bytes, LiveBlock};
  return Header + 1;
#else
  return Raw;
#endif
}

void FreeMem(void* P, [[maybe_unused]] std::size_t Bytes) {
  if (P == nullptr) return;
#ifdef BIGARITH_ASAN
  // A block of the pool that is free is poisoned from its first byte on; a
  // block malloc has taken back is too.
  if (__asan_address_is_poisoned(static_cast<char*>(P) - HeaderBytes)) {
    HeapFault(P, "released twice, or never allocated", 0, 0);
  }
#endif
#ifdef BIGARITH_HEAP_CHECKS
  BlockHeader* Header = static_cast<BlockHeader*>(P) - 1;
  if (Header->State != LiveBlock) HeapFault(P, "released twice, or never allocated", 0, 0);
  if (Header->Bytes != Bytes) HeapFault(P, "released with another size", Header->Bytes, Bytes);
  Header->State = FreeBlock;
  void* Raw = Header;
#else
  void* Raw = P;
#endif
#ifdef BIGARITH_HEAP_LEDGER
  --TheLedger.LiveBlocks;
  TheLedger.LiveBytes -= Bytes;
#endif
#ifndef BIGARITH_NO_HEAP_POOL
  if (const std::size_t Class = ClassOf(HeaderBytes + Bytes)) {
    PoolGive(Raw, Class);
    return;
  }
#endif
  std::free(Raw);
}

#ifdef BIGARITH_HEAP_LEDGER
HeapLedger Ledger() {
  return TheLedger;
}

void FailAllocationAfter(long Count) {
  FailCountdown = Count < 0 ? -1 : Count;
}
#endif

}  // namespace BigArith::Platform
