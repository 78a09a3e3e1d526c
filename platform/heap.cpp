#include "platform/heap.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <unistd.h>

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

// One line, also when several threads run out at once: the first reports
// and ends the process, the others wait for that.
[[noreturn]] void OutOfMemory() {
  static constinit std::atomic<bool> Reported{false};
  if (Reported.exchange(true)) {
    for (;;)
      pause();
  }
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
// Counted from any thread; a snapshot taken while other threads allocate is
// not a consistent one.
constinit std::atomic<std::uint64_t> LiveBlocks{0}, LiveBytes{0}, Allocations{0};
constinit std::atomic<long> FailCountdown{-1};
#endif

#ifndef BIGARITH_NO_HEAP_POOL
// Small blocks (records and short word arrays) come from a pool: one free
// list per 16-byte size class, refilled from 64 KiB chunks. Freed blocks go
// back to a list, so a computation that keeps making and dropping numbers of
// similar sizes stops calling malloc altogether. Larger blocks go to malloc
// directly. The size given back on release picks the class.
//
// Each thread takes from and gives to lists of its own, with no lock. Behind
// them is the depot, shared and locked: a thread whose list of a class runs
// empty takes a batch of blocks from it (or cuts a batch from the current
// chunk), and one whose list grows past two batches hands a batch back. So a
// block may be released on any thread, and blocks released on one thread and
// needed on another (one thread making numbers, another dropping them) go
// round through the depot instead of piling up. A thread that ends hands its
// lists to the depot; chunks are never given back to malloc.
constexpr std::size_t Granule = 16;
constexpr std::size_t MaxPooled = 1024;
constexpr std::size_t Classes = MaxPooled / Granule + 1;
constexpr std::size_t ChunkBytes = 64 * 1024;

// Blocks moved between a thread and the depot at a time: some 4 KiB, at
// least 4 and at most 32 blocks.
constexpr std::uint32_t BatchOf(std::size_t Class) {
  const std::size_t N = 4096 / (Class * Granule);
  return static_cast<std::uint32_t>(N < 4 ? 4 : N > 32 ? 32 : N);
}

struct FreeLink {
  FreeLink* Next;
};

// The class of a block of Total bytes, header included; 0 for malloc's.
std::size_t ClassOf(std::size_t Total) {
  if (Total > MaxPooled) return 0;
  return Total == 0 ? 1 : (Total + Granule - 1) / Granule;
}
struct Chunk {
  Chunk* Previous;  // every chunk stays reachable from the newest one
};

// A thread's list of one class. Limit is 0 until the thread has been made to
// hand its lists back when it ends, so that the first release sees to it.
struct FreeList {
  FreeLink* Head;
  std::uint32_t Count;
  std::uint32_t Limit;
};

// Trivial, so that reaching it costs no check of whether it is set up.
struct ThreadLists {
  FreeList Lists[Classes];
  bool Armed;  // the lists go back to the depot when the thread ends
  bool Ended;  // they went: from now on blocks come and go one at a time
};
constinit thread_local ThreadLists Mine{};

struct Depot {
  std::mutex Lock;
  FreeLink* Lists[Classes];
  Chunk* Chunks;
  char* ChunkPos;
  char* ChunkEnd;
  std::size_t Reserved;  // bytes obtained from malloc for chunks
};
constinit Depot TheDepot{};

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

void SetLink(FreeLink* B, FreeLink* Next) {
  UNPOISON(B, sizeof(FreeLink));
  VALGRIND_MAKE_MEM_UNDEFINED(B, sizeof(FreeLink));  // the block may be smaller than a link
  B->Next = Next;
  POISON(B, sizeof(FreeLink));
  VALGRIND_MAKE_MEM_NOACCESS(B, sizeof(FreeLink));
}

// Cuts up to Count blocks of Class from the depot's list, or else from the
// current chunk; returns the first, linked to the others, and their number in
// Got. The depot's lock is held.
FreeLink* DepotTake(std::size_t Class, std::uint32_t Count, std::uint32_t& Got) {
  Depot& D = TheDepot;
  if (FreeLink* First = D.Lists[Class]) {
    FreeLink* Last = First;
    Got = 1;
    for (FreeLink* Next; Got < Count && (Next = LinkAfter(Last)) != nullptr; ++Got)
      Last = Next;
    D.Lists[Class] = LinkAfter(Last);
    SetLink(Last, nullptr);
    return First;
  }
  const std::size_t Size = Class * Granule;
  if (static_cast<std::size_t>(D.ChunkEnd - D.ChunkPos) < Size) {
    auto* C = static_cast<Chunk*>(std::malloc(ChunkBytes));
    if (C == nullptr) OutOfMemory();
    if (D.Chunks == nullptr) VALGRIND_CREATE_MEMPOOL(&TheDepot, 0, 0);
    C->Previous = D.Chunks;
    D.Chunks = C;
    D.Reserved += ChunkBytes;
    D.ChunkPos = reinterpret_cast<char*>(C) + Granule;
    D.ChunkEnd = reinterpret_cast<char*>(C) + ChunkBytes;
    POISON(D.ChunkPos, ChunkBytes - Granule);
    VALGRIND_MAKE_MEM_NOACCESS(D.ChunkPos, ChunkBytes - Granule);
  }
  const std::size_t Room = static_cast<std::size_t>(D.ChunkEnd - D.ChunkPos) / Size;
  Got = static_cast<std::uint32_t>(Room < Count ? Room : Count);
  FreeLink* First = reinterpret_cast<FreeLink*>(D.ChunkPos);
  for (std::uint32_t I = 0; I < Got; ++I) {
    auto* B = reinterpret_cast<FreeLink*>(D.ChunkPos);
    D.ChunkPos += Size;
    SetLink(B, I + 1 < Got ? reinterpret_cast<FreeLink*>(D.ChunkPos) : nullptr);
  }
  return First;
}

// Puts the linked blocks First..Last of Class on the depot's list.
void DepotGive(std::size_t Class, FreeLink* First, FreeLink* Last) {
  const std::lock_guard<std::mutex> Hold(TheDepot.Lock);
  SetLink(Last, TheDepot.Lists[Class]);
  TheDepot.Lists[Class] = First;
}

// The thread's lists go to the depot when the thread ends.
void HandBack() {
  ThreadLists& T = Mine;
  T.Ended = true;
  for (std::size_t Class = 1; Class < Classes; ++Class) {
    FreeList& L = T.Lists[Class];
    L.Limit = 0;
    if (L.Head == nullptr) continue;
    FreeLink* Last = L.Head;
    for (FreeLink* Next; (Next = LinkAfter(Last)) != nullptr;)
      Last = Next;
    DepotGive(Class, L.Head, Last);
    L.Head = nullptr;
    L.Count = 0;
  }
}

struct ThreadEnd {
  ThreadEnd() = default;
  ThreadEnd(const ThreadEnd&) = delete;
  ThreadEnd& operator=(const ThreadEnd&) = delete;
  ~ThreadEnd() { HandBack(); }
};

// Sees to it that the thread's lists go back to the depot when it ends, and
// sets their limits.
void Arm(ThreadLists& T) {
  static thread_local ThreadEnd AtEnd;
  T.Armed = true;
  for (std::size_t C = 1; C < Classes; ++C)
    T.Lists[C].Limit = 2 * BatchOf(C);
}

// A block's bytes become usable: only those asked for, the rest of the class
// is slack (at least one, so that even an empty block reads as live).
void* Opened(void* P, std::size_t Total) {
  UNPOISON(P, Total == 0 ? 1 : Total);
  VALGRIND_MEMPOOL_ALLOC(&TheDepot, P, Total);
  return P;
}

[[gnu::noinline]] void* PoolTakeSlow(std::size_t Class, std::size_t Total) {
  ThreadLists& T = Mine;
  if (!T.Armed && !T.Ended) Arm(T);
  std::uint32_t Got;
  FreeLink* First;
  {
    const std::lock_guard<std::mutex> Hold(TheDepot.Lock);
    First = DepotTake(Class, T.Ended ? 1 : BatchOf(Class), Got);
  }
  FreeList& L = T.Lists[Class];
  L.Head = LinkAfter(First);
  L.Count = Got - 1;
  return Opened(First, Total);
}

void* PoolTake(std::size_t Class, std::size_t Total) {
  FreeList& L = Mine.Lists[Class];
  FreeLink* B = L.Head;
  if (B == nullptr) return PoolTakeSlow(Class, Total);
  L.Head = LinkAfter(B);
  --L.Count;
  return Opened(B, Total);
}

void Closed(void* P, std::size_t Class) {
  POISON(P, Class * Granule);
  VALGRIND_MEMPOOL_FREE(&TheDepot, P);
}

// A list at its limit hands its oldest batch to the depot (the newest blocks,
// likelier in cache, stay).
[[gnu::noinline]] void PoolGiveSlow(FreeLink* B, std::size_t Class) {
  ThreadLists& T = Mine;
  FreeList& L = T.Lists[Class];
  if (T.Ended) {
    DepotGive(Class, B, B);
    return;
  }
  if (!T.Armed) {
    Arm(T);
  } else {
    // Keep the first Limit - Batch blocks, give the rest.
    const std::uint32_t Keep = L.Limit - BatchOf(Class);
    FreeLink* KeptLast = L.Head;
    for (std::uint32_t I = 1; I < Keep; ++I)
      KeptLast = LinkAfter(KeptLast);
    FreeLink* First = LinkAfter(KeptLast);
    FreeLink* Last = First;
    for (FreeLink* Next; (Next = LinkAfter(Last)) != nullptr;)
      Last = Next;
    SetLink(KeptLast, nullptr);
    L.Count = Keep;
    DepotGive(Class, First, Last);
  }
  SetLink(B, L.Head);
  L.Head = B;
  ++L.Count;
}

void PoolGive(void* P, std::size_t Class) {
  auto* B = static_cast<FreeLink*>(P);
  Closed(P, Class);
  FreeList& L = Mine.Lists[Class];
  if (L.Count >= L.Limit) {
    PoolGiveSlow(B, Class);
    return;
  }
  SetLink(B, L.Head);
  L.Head = B;
  ++L.Count;
}
#endif

}  // namespace

void* GetMem(std::size_t Bytes) {
#ifdef BIGARITH_HEAP_LEDGER
  if (FailCountdown.load(std::memory_order_relaxed) >= 0 &&
      FailCountdown.fetch_sub(1, std::memory_order_relaxed) == 0) {
    OutOfMemory();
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
  LiveBlocks.fetch_add(1, std::memory_order_relaxed);
  Allocations.fetch_add(1, std::memory_order_relaxed);
  LiveBytes.fetch_add(Bytes, std::memory_order_relaxed);
#endif
#ifdef BIGARITH_HEAP_CHECKS
  auto* Header = static_cast<BlockHeader*>(Raw);
  *Header = BlockHeader{Bytes, LiveBlock};
  return Header + 1;
#else
  return Raw;
#endif
}

void FreeMem(void* P, std::size_t Bytes) {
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
  LiveBlocks.fetch_sub(1, std::memory_order_relaxed);
  LiveBytes.fetch_sub(Bytes, std::memory_order_relaxed);
#endif
#ifndef BIGARITH_NO_HEAP_POOL
  if (const std::size_t Class = ClassOf(HeaderBytes + Bytes)) {
    PoolGive(Raw, Class);
    return;
  }
#endif
  std::free(Raw);
}

std::size_t PoolReserve() {
#ifndef BIGARITH_NO_HEAP_POOL
  const std::lock_guard<std::mutex> Hold(TheDepot.Lock);
  return TheDepot.Reserved;
#else
  return 0;
#endif
}

#ifdef BIGARITH_HEAP_LEDGER
HeapLedger Ledger() {
  return {LiveBlocks.load(std::memory_order_relaxed), LiveBytes.load(std::memory_order_relaxed),
          Allocations.load(std::memory_order_relaxed)};
}

void FailAllocationAfter(long Count) {
  FailCountdown.store(Count < 0 ? -1 : Count, std::memory_order_relaxed);
}
#endif

}  // namespace BigArith::Platform
