#include "heap.h"

#include <cstdlib>
#include <cstring>

#include "process.h"

namespace BigArith::Platform {

namespace {

// Each block carries its byte size in a header in front of it, so a release
// with another size is noticed and the ledger stays exact.
struct alignas(std::max_align_t) BlockHeader {
  std::size_t Bytes;
};

constinit HeapLedger TheLedger{0, 0, 0, 0};
constinit long FailCountdown = -1;

[[noreturn]] void OutOfMemory() { RunError(203, "out of memory"); }

}  // namespace

void* GetMem(std::size_t Bytes) {
  if (FailCountdown == 0) OutOfMemory();
  if (FailCountdown > 0) --FailCountdown;
  if (Bytes > SIZE_MAX - sizeof(BlockHeader)) OutOfMemory();
  auto* Header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + Bytes));
  if (Header == nullptr) OutOfMemory();
  Header->Bytes = Bytes;
  ++TheLedger.LiveBlocks;
  ++TheLedger.Allocations;
  TheLedger.LiveBytes += Bytes;
  return Header + 1;
}

void FreeMem(void* P, std::size_t Bytes) {
  if (P == nullptr) return;
  BlockHeader* Header = static_cast<BlockHeader*>(P) - 1;
  if (Header->Bytes != Bytes) ++TheLedger.SizeMismatches;
  --TheLedger.LiveBlocks;
  TheLedger.LiveBytes -= Header->Bytes;
  std::free(Header);
}

HeapLedger Ledger() { return TheLedger; }

void FailAllocationAfter(long Count) { FailCountdown = Count < 0 ? -1 : Count; }

}  // namespace BigArith::Platform
