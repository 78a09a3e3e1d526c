// Heap blocks by byte size for the big-number library.
//
// Every block is released with the byte size it was allocated with. A failed
// allocation never returns: it writes one line on standard error and ends the
// process with exit status 203. The ledger counts what is live so that tests
// can prove that every block came back, and with its own size.
#pragma once

#include <cstddef>
#include <cstdint>

namespace BigArith::Platform {

// Returns a block of at least Bytes bytes (Bytes may be 0), aligned to 8
// bytes. Never returns null.
void* GetMem(std::size_t Bytes);

// Releases a block obtained from GetMem with the same Bytes. A null P is ignored.
void FreeMem(void* P, std::size_t Bytes);

struct HeapLedger {
  std::uint64_t LiveBlocks;      // blocks handed out and not yet released
  std::uint64_t LiveBytes;       // their byte sizes added up
  std::uint64_t Allocations;     // every GetMem so far
  std::uint64_t SizeMismatches;  // FreeMem calls whose size differed from the block's
};

// A snapshot of the counters.
HeapLedger Ledger();

// Test hook: the next Count allocations succeed, the one after fails (and ends
// the process as an exhausted heap does). A negative Count switches it off.
void FailAllocationAfter(long Count);

}  // namespace BigArith::Platform
