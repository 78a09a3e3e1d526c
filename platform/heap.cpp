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
// valgrind's memcheck through its memory-pool client requests (made only
// when memcheck runs the process; see TELL).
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
// Each request to valgrind costs a few instructions also where valgrind does
// not run, on the pool's fast paths: they are made only when memcheck runs
// the process, which is seen when the first chunk is taken (before any block
// of the pool exists).
#define TELL(Request)                               \
  do {                                              \
    if (Memcheck.load(std::memory_order_relaxed)) { \
      Request;                                      \
    }                                               \
  } while (0)

#ifndef NDEBUG
#define BIGARITH_HEAP_CHECKS 1
#endif

namespace BigArith::Platform {

#ifndef BIGARITH_NO_HEAP_POOL
namespace {

// Whether memcheck runs the process: it takes the requests about memory's
// state, which no other tool and no plain run does.
constinit std::atomic<bool> Memcheck{false};

bool MemcheckRuns() {
#if __has_include(<valgrind/memcheck.h>)
  if (RUNNING_ON_VALGRIND == 0) return false;
  const char Byte = 0;
  char Bits;
  return VALGRIND_GET_VBITS(&Byte, &Bits, 1) == 1;
#else
  return false;
#endif
}

}  // namespace
#endif

// The first thread that runs out reports and ends the process; any other
// waits for that.
[[noreturn]] void OutOfMemory() {
  static constinit std::atomic<bool> Reported{false};
  if (Reported.exchange(true)) {
    for (;;)
      pause();
  }
  RunError(203, "out of memory");
}

namespace {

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

#ifndef BIGARITH_NO_HEAP_POOL
// Small blocks (records and short word arrays) come from a pool: one free
// list per 16-byte size class, refilled from 64 KiB chunks. Freed blocks go
// back to a list, so a computation that keeps making and dropping numbers of
// similar sizes stops calling malloc altogether. Larger blocks go to malloc
// directly. The size given back on release picks the class.
//
// Each thread has lists of its own and cuts new blocks from a chunk of its
// own, with no lock. Behind them is the depot, shared and locked: a thread
// whose list of a class grows past two batches hands a batch to it, and one
// whose list runs empty and whose chunk is used up takes a batch from it
// before it takes a new chunk. So a block may be released on any thread, and
// blocks released on one thread and needed on another (one thread making
// numbers, another dropping them) go round through the depot instead of
// piling up. A thread that ends hands
// its lists and the rest of its chunk to the depot. Chunks are never given
// back to malloc.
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

// The class of a block of Total bytes, header included; 0 for malloc's.
std::size_t ClassOf(std::size_t Total) {
  if (Total > MaxPooled) return 0;
  return Total == 0 ? 1 : (Total + Granule - 1) / Granule;
}

struct FreeLink {
  FreeLink* Next;
};
struct Chunk {
  Chunk* Previous;  // every chunk stays reachable from the newest one
};
// The unused end of a chunk, handed back by a thread that ended.
struct Span {
  Span* Next;
  char* End;
};

// A thread's list of one class. Room is how many more blocks it takes before
// a batch goes to the depot: 2 batches less the blocks on it. It is 0 until
// the thread has been made to hand its lists back when it ends, so that the
// first release sees to that.
struct FreeList {
  FreeLink* Head;
  std::int32_t Room;
};

// Trivial, so that reaching it costs no check of whether it is set up.
struct ThreadLists {
  FreeList Lists[Classes];
  char* SpanPos;  // the thread's part of a chunk, not yet cut into blocks
  char* SpanEnd;
  bool Armed;  // the lists go back to the depot when the thread ends
  bool Ended;  // they went: from now on blocks come and go one at a time
};
constinit thread_local ThreadLists Mine{};

struct Depot {
  std::mutex Lock;
  // Read without the lock only to see whether a list is empty.
  std::atomic<FreeLink*> Lists[Classes];
  Span* Spans;
  Chunk* Chunks;
  std::size_t Reserved;  // bytes obtained from malloc for chunks
};
constinit Depot TheDepot{};

// A free block is no-one's, its link included: the pool opens the link only
// for the moment it reads or writes it.
FreeLink* LinkAfter(FreeLink* B) {
  UNPOISON(B, sizeof(FreeLink));
  TELL(VALGRIND_MAKE_MEM_DEFINED(B, sizeof(FreeLink)));
  FreeLink* Next = B->Next;
  POISON(B, sizeof(FreeLink));
  TELL(VALGRIND_MAKE_MEM_NOACCESS(B, sizeof(FreeLink)));
  return Next;
}

void SetLink(FreeLink* B, FreeLink* Next) {
  UNPOISON(B, sizeof(FreeLink));
  TELL(VALGRIND_MAKE_MEM_UNDEFINED(B, sizeof(FreeLink)));  // the block may be smaller than a link
  B->Next = Next;
  POISON(B, sizeof(FreeLink));
  TELL(VALGRIND_MAKE_MEM_NOACCESS(B, sizeof(FreeLink)));
}

// The last of the linked blocks from First on.
FreeLink* LastOf(FreeLink* First) {
  FreeLink* Last = First;
  for (FreeLink* Next; (Next = LinkAfter(Last)) != nullptr;)
    Last = Next;
  return Last;
}

// Puts the linked blocks First..Last of Class on the depot's list.
void DepotGive(std::size_t Class, FreeLink* First, FreeLink* Last) {
  const std::lock_guard<std::mutex> Hold(TheDepot.Lock);
  SetLink(Last, TheDepot.Lists[Class].load(std::memory_order_relaxed));
  TheDepot.Lists[Class].store(First, std::memory_order_relaxed);
}

// Takes up to Count blocks of Class from the depot, linked, with their number
// in Got; null when it has none.
FreeLink* DepotTake(std::size_t Class, std::uint32_t Count, std::uint32_t& Got) {
  if (TheDepot.Lists[Class].load(std::memory_order_relaxed) == nullptr) return nullptr;
  const std::lock_guard<std::mutex> Hold(TheDepot.Lock);
  FreeLink* First = TheDepot.Lists[Class].load(std::memory_order_relaxed);
  if (First == nullptr) return nullptr;
  FreeLink* Last = First;
  Got = 1;
  for (FreeLink* Next; Got < Count && (Next = LinkAfter(Last)) != nullptr; ++Got)
    Last = Next;
  TheDepot.Lists[Class].store(LinkAfter(Last), std::memory_order_relaxed);
  SetLink(Last, nullptr);
  return First;
}

// The span S, its link and end opened for the moment.
Span ReadSpan(Span* S) {
  UNPOISON(S, sizeof(Span));
  TELL(VALGRIND_MAKE_MEM_DEFINED(S, sizeof(Span)));
  const Span Got = *S;
  POISON(S, sizeof(Span));
  TELL(VALGRIND_MAKE_MEM_NOACCESS(S, sizeof(Span)));
  return Got;
}

void WriteSpan(Span* S, const Span& Value) {
  UNPOISON(S, sizeof(Span));
  TELL(VALGRIND_MAKE_MEM_UNDEFINED(S, sizeof(Span)));
  *S = Value;
  POISON(S, sizeof(Span));
  TELL(VALGRIND_MAKE_MEM_NOACCESS(S, sizeof(Span)));
}

// The bytes Pos..End of a chunk, free, go to the depot. The depot's lock is held.
void KeepSpan(char* Pos, char* End) {
  if (End - Pos < static_cast<std::ptrdiff_t>(sizeof(Span))) return;
  auto* S = reinterpret_cast<Span*>(Pos);
  WriteSpan(S, Span{TheDepot.Spans, End});
  TheDepot.Spans = S;
}

// Free chunk bytes, at least Size of them, for the caller to cut blocks from:
// the first span threads left that is large enough, or a new chunk. The
// depot's lock is held.
void NewSpan(char*& Pos, char*& End, std::size_t Size) {
  Depot& D = TheDepot;
  for (Span *S = D.Spans, *Before = nullptr; S != nullptr;) {
    const Span Got = ReadSpan(S);
    if (static_cast<std::size_t>(Got.End - reinterpret_cast<char*>(S)) >= Size) {
      if (Before == nullptr) {
        D.Spans = Got.Next;
      } else {
        WriteSpan(Before, Span{Got.Next, ReadSpan(Before).End});
      }
      Pos = reinterpret_cast<char*>(S);
      End = Got.End;
      return;
    }
    Before = S;
    S = Got.Next;
  }
  auto* C = static_cast<Chunk*>(std::malloc(ChunkBytes));
  if (C == nullptr) OutOfMemory();
  if (D.Chunks == nullptr) {
    Memcheck.store(MemcheckRuns(), std::memory_order_relaxed);
    TELL(VALGRIND_CREATE_MEMPOOL(&TheDepot, 0, 0));
  }
  C->Previous = D.Chunks;
  D.Chunks = C;
  D.Reserved += ChunkBytes;
  Pos = reinterpret_cast<char*>(C) + Granule;
  End = reinterpret_cast<char*>(C) + ChunkBytes;
  POISON(Pos, ChunkBytes - Granule);
  TELL(VALGRIND_MAKE_MEM_NOACCESS(Pos, ChunkBytes - Granule));
}

// The thread's lists and the rest of its chunk go to the depot when the
// thread ends. The main thread's end is the process's: nothing to hand on.
void HandBack() {
  if (gettid() == getpid()) return;
  ThreadLists& T = Mine;
  T.Ended = true;
  for (std::size_t Class = 1; Class < Classes; ++Class) {
    FreeList& L = T.Lists[Class];
    L.Room = 0;
    if (L.Head == nullptr) continue;
    DepotGive(Class, L.Head, LastOf(L.Head));
    L.Head = nullptr;
  }
  const std::lock_guard<std::mutex> Hold(TheDepot.Lock);
  KeepSpan(T.SpanPos, T.SpanEnd);
  T.SpanPos = T.SpanEnd = nullptr;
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
    T.Lists[C].Room = static_cast<std::int32_t>(2 * BatchOf(C));
}

// A block's bytes become usable: only those asked for, the rest of the class
// is slack (at least one, so that even an empty block reads as live).
void* Opened(void* P, std::size_t Total) {
  UNPOISON(P, Total == 0 ? 1 : Total);
  TELL(VALGRIND_MEMPOOL_ALLOC(&TheDepot, P, Total));
  return P;
}

void Closed(void* P, std::size_t Class) {
  POISON(P, Class * Granule);
  TELL(VALGRIND_MEMPOOL_FREE(&TheDepot, P));
}

// The thread's list of Class is empty: a new block cut from the thread's
// chunk while it lasts, then a batch from the depot, then a new chunk. Blocks
// other threads gave back come last: cut side by side for them, they may
// share cache lines with blocks those threads still use.
[[gnu::noinline]] void* PoolTakeSlow(std::size_t Class, std::size_t Total) {
  ThreadLists& T = Mine;
  if (!T.Armed && !T.Ended) Arm(T);
  const std::size_t Size = Class * Granule;
  if (static_cast<std::size_t>(T.SpanEnd - T.SpanPos) < Size) {
    std::uint32_t Got;
    if (FreeLink* First = DepotTake(Class, T.Ended ? 1 : BatchOf(Class), Got)) {
      FreeList& L = T.Lists[Class];
      L.Head = LinkAfter(First);
      L.Room -= static_cast<std::int32_t>(Got - 1);
      return Opened(First, Total);
    }
    const std::lock_guard<std::mutex> Hold(TheDepot.Lock);
    if (T.Ended) {
      // Past the thread's end (a destructor running after the pool's): one
      // block from a span that goes straight back.
      char *Pos, *End;
      NewSpan(Pos, End, Size);
      KeepSpan(Pos + Size, End);
      return Opened(Pos, Total);
    }
    // The rest of the old span, too small for this class, is left unused.
    NewSpan(T.SpanPos, T.SpanEnd, Size);
  }
  void* P = T.SpanPos;
  T.SpanPos += Size;
  return Opened(P, Total);
}

// The fast paths below tell valgrind only what changes: a block of at least
// a link's size already has its link bytes open while it is live.
// Memcheck is told what a fast path below does, off that path: its requests
// need a frame of their own.
[[gnu::noinline]] void* TakeWatched(FreeList& L, FreeLink* B, std::size_t Total) {
  UNPOISON(B, sizeof(FreeLink));
  TELL(VALGRIND_MAKE_MEM_DEFINED(B, sizeof(FreeLink)));
  L.Head = B->Next;
  POISON(B, sizeof(FreeLink));
  if (Total < sizeof(FreeLink)) TELL(VALGRIND_MAKE_MEM_NOACCESS(B, sizeof(FreeLink)));
  return Opened(B, Total);
}

[[gnu::noinline]] void GiveWatched(FreeLink* B, FreeLink* Next, std::size_t Class,
                                   std::size_t Total) {
  UNPOISON(B, sizeof(FreeLink));
  if (Total < sizeof(FreeLink)) TELL(VALGRIND_MAKE_MEM_UNDEFINED(B, sizeof(FreeLink)));
  B->Next = Next;
  Closed(B, Class);
}

[[gnu::always_inline]] inline void* PoolTake(std::size_t Class, std::size_t Total) {
  FreeList& L = Mine.Lists[Class];
  FreeLink* B = L.Head;
  if (B == nullptr) return PoolTakeSlow(Class, Total);
  ++L.Room;
  if (Memcheck.load(std::memory_order_relaxed)) [[unlikely]]
    return TakeWatched(L, B, Total);
  UNPOISON(B, sizeof(FreeLink));
  L.Head = B->Next;
  POISON(B, sizeof(FreeLink));
  UNPOISON(B, Total == 0 ? 1 : Total);
  return B;
}

// A list with no room left hands its oldest batch to the depot (the newest
// blocks, likelier in cache, stay).
[[gnu::noinline]] void PoolGiveSlow(FreeLink* B, std::size_t Class) {
  Closed(B, Class);
  ThreadLists& T = Mine;
  FreeList& L = T.Lists[Class];
  ++L.Room;
  if (T.Ended) {
    SetLink(B, nullptr);
    DepotGive(Class, B, B);
    return;
  }
  if (!T.Armed) {
    Arm(T);
  } else {
    // Keep the newest batch, give the rest (another batch).
    const std::uint32_t Keep = BatchOf(Class);
    FreeLink* KeptLast = L.Head;
    for (std::uint32_t I = 1; I < Keep; ++I)
      KeptLast = LinkAfter(KeptLast);
    FreeLink* First = LinkAfter(KeptLast);
    SetLink(KeptLast, nullptr);
    L.Room += static_cast<std::int32_t>(Keep);
    DepotGive(Class, First, LastOf(First));
  }
  SetLink(B, L.Head);
  L.Head = B;
  --L.Room;
}

[[gnu::always_inline]] inline void PoolGive(void* P, std::size_t Class, std::size_t Total) {
  auto* B = static_cast<FreeLink*>(P);
  FreeList& L = Mine.Lists[Class];
  if (--L.Room < 0) return PoolGiveSlow(B, Class);
  FreeLink* Next = L.Head;
  L.Head = B;
  if (Memcheck.load(std::memory_order_relaxed)) [[unlikely]]
    return GiveWatched(B, Next, Class, Total);
  UNPOISON(B, sizeof(FreeLink));
  B->Next = Next;
  POISON(B, Class * Granule);
}
#endif

// The hooks are looked for off the fast paths only: on GetMem's path for
// sizes no block can have, and on FreeMem's for blocks too large for the
// pool. Installing a hook moves the bound of its path to 0, so that every
// call takes it.
constinit GetMemHook GetHook = nullptr;
constinit FreeMemHook FreeHook = nullptr;
constexpr std::size_t NoBlockFrom = SIZE_MAX / 2 + 1;
#ifndef BIGARITH_NO_HEAP_POOL
constexpr std::size_t LargeFrom = MaxPooled - HeaderBytes + 1;
#else
constexpr std::size_t LargeFrom = 0;
#endif
constinit std::size_t GetSlowFrom = NoBlockFrom;
constinit std::size_t FreeSlowFrom = LargeFrom;

// A block of Bytes, below NoBlockFrom.
[[gnu::always_inline]] inline void* Take(std::size_t Bytes) {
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
#ifdef BIGARITH_HEAP_CHECKS
  auto* Header = static_cast<BlockHeader*>(Raw);
  *Header = BlockHeader{Bytes, LiveBlock};
  return Header + 1;
#else
  return Raw;
#endif
}

// The checks of a block given back; the block the heap itself took.
[[gnu::always_inline]] inline void* Opening(void* P, [[maybe_unused]] std::size_t Bytes) {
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
  return Header;
#else
  return P;
#endif
}

// A non-null block of Bytes, below LargeFrom.
[[gnu::always_inline]] inline void GivePooled([[maybe_unused]] void* P,
                                              [[maybe_unused]] std::size_t Bytes) {
#ifndef BIGARITH_NO_HEAP_POOL
  const std::size_t Total = HeaderBytes + Bytes;
  // Total is at most MaxPooled: the class without ClassOf's test of that.
  PoolGive(Opening(P, Bytes), (Total + (Total == 0) + Granule - 1) / Granule, Total);
#endif
}

// A non-null block of any size.
void Give(void* P, std::size_t Bytes) {
  if (Bytes < LargeFrom) return GivePooled(P, Bytes);
  std::free(Opening(P, Bytes));
}

[[gnu::noinline]] void* GetMemSlow(std::size_t Bytes) {
  if (GetHook != nullptr) return GetHook(Bytes);
  OutOfMemory();
}

[[gnu::noinline]] void FreeMemSlow(void* P, std::size_t Bytes) {
  if (FreeHook != nullptr) return FreeHook(P, Bytes);
  Give(P, Bytes);
}

}  // namespace

void* GetMem(std::size_t Bytes) {
  if (Bytes >= GetSlowFrom) [[unlikely]]
    return GetMemSlow(Bytes);
  return Take(Bytes);
}

void FreeMem(void* P, std::size_t Bytes) {
  if (P == nullptr) return;
  if (Bytes >= FreeSlowFrom) [[unlikely]]
    return FreeMemSlow(P, Bytes);
  GivePooled(P, Bytes);
}

void* DefaultGetMem(std::size_t Bytes) {
  if (Bytes >= NoBlockFrom) OutOfMemory();
  return Take(Bytes);
}

void DefaultFreeMem(void* P, std::size_t Bytes) {
  if (P != nullptr) Give(P, Bytes);
}

void SetHeapHooks(GetMemHook Get, FreeMemHook Free) {
  GetHook = Get;
  FreeHook = Free;
  GetSlowFrom = Get != nullptr ? 0 : NoBlockFrom;
  FreeSlowFrom = Free != nullptr ? 0 : LargeFrom;
}

std::size_t PoolReserve() {
#ifndef BIGARITH_NO_HEAP_POOL
  const std::lock_guard<std::mutex> Hold(TheDepot.Lock);
  return TheDepot.Reserved;
#else
  return 0;
#endif
}

}  // namespace BigArith::Platform
