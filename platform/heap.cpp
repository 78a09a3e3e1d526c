#include "platform/heap.h"

#include <cstdint>
#include <cstdlib>

#include "platform/process.h"

namespace BigArith::Platform {

namespace {

// Each block carries its byte size in a header in front of it, so a release
// with another size is noticed and the ledger stays exact.
struct BlockHeader {
  std::uint64_t Bytes;
};
static_assert(sizeof(BlockHeader) == 8);

constinit HeapLedger TheLedger{0, 0, 0, 0};
constinit long FailCountdown = -1;

[[noreturn]] void OutOfMemory() {
  RunError(203, "out of memory");
}

#ifndef BIGARITH_NO_HEAP_POOL
// Small blocks (records and short word arrays) come from a pool: one free
// list per 16-byte size class, refilled from 64 KiB chunks. Freed blocks go
// back to their list, so a computation that keeps making and dropping numbers
// of similar sizes stops calling malloc altogether. Larger blocks go to
// malloc directly.
constexpr std::size_t Granule = 16;
constexpr std::size_t MaxPooled = 1024;  // header included
constexpr std::size_t Classes = MaxPooled / Granule + 1;
constexpr std::size_t ChunkBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* Next;
};
struct Chunk {
  Chunk* Previous;  // every chunk stays reachable from the newest one
};

constinit FreeBlock* FreeLists[Classes] = {};
constinit Chunk* Chunks = nullptr;
constinit char* ChunkPos = nullptr;
constinit char* ChunkEnd = nullptr;

void* PoolTake(std::size_t Class) {
  if (FreeBlock* B = FreeLists[Class]) {
    FreeLists[Class] = B->Next;
    return B;
  }
  const std::size_t Size = Class * Granule;
  if (static_cast<std::size_t>(ChunkEnd - ChunkPos) < Size) {
    auto* C = static_cast<Chunk*>(std::malloc(ChunkBytes));
    if (C == nullptr) OutOfMemory();
    C->Previous = Chunks;
    Chunks = C;
    ChunkPos = reinterpret_cast<char*>(C) + Granule;
    ChunkEnd = reinterpret_cast<char*>(C) + ChunkBytes;
  }
  void* P = ChunkPos;
  ChunkPos += Size;
  return P;
}

void PoolGive(void* P, std::size_t Class) {
  auto* B = static_cast<FreeBlock*>(P);
  B->Next = FreeLists[Class];
  FreeLists[Class] = B;
}
#endif

}  // namespace

void* GetMem(std::size_t Bytes) {
  if (FailCountdown >= 0) {
    if (FailCountdown == 0) OutOfMemory();
    --FailCountdown;
  }
  if (Bytes > SIZE_MAX / 2) OutOfMemory();
  const std::size_t Total = sizeof(BlockHeader) + Bytes;
  void* Raw;
#ifndef BIGARITH_NO_HEAP_POOL
  if (Total <= MaxPooled) {
    Raw = PoolTake((Total + Granule - 1) / Granule);
  } else
#endif
  {
    Raw = std::malloc(Total);
    if (Raw == nullptr) OutOfMemory();
  }
  auto* Header = static_cast<BlockHeader*>(Raw);
  Header->Bytes = Bytes;
  ++TheLedger.LiveBlocks;
  ++TheLedger.Allocations;
  TheLedger.LiveBytes += Bytes;
  return Header + 1;
}

void FreeMem(void* P, std::size_t Bytes) {
  if (P == nullptr) return;
  BlockHeader* Header = static_cast<BlockHeader*>(P) - 1;
  const std::size_t Real = Header->Bytes;
  if (Real != Bytes) ++TheLedger.SizeMismatches;
  --TheLedger.LiveBlocks;
  TheLedger.LiveBytes -= Real;
#ifndef BIGARITH_NO_HEAP_POOL
  const std::size_t Total = sizeof(BlockHeader) + Real;
  if (Total <= MaxPooled) {
    PoolGive(Header, (Total + Granule - 1) / Granule);
    return;
  }
#endif
  std::free(Header);
}

HeapLedger Ledger() {
  return TheLedger;
}

void FailAllocationAfter(long Count) {
  FailCountdown = Count < 0 ? -1 : Count;
}

}  // namespace BigArith::Platform
