// Heap blocks by byte size for the big-number library.
//
// Every block is released with the byte size it was allocated with. A failed
// allocation never returns: it writes one line on standard error and ends the
// process with exit status 203.
//
// Blocks may be taken and released on any thread, a block on another thread
// than the one that took it.
//
// Builds with assertions (no NDEBUG) and the test build keep the size and
// state of each block beside it: a block released twice, or with another
// size than it was allocated with, is reported on standard error and the
// process aborts. The test build (BIGARITH_HEAP_LEDGER) also counts what is
// live and can be told to fail; none of that is in the allocator that ships.
#pragma once

#include <cstddef>
#include <cstdint>

namespace BigArith::Platform {

// Returns a block of at least Bytes bytes (Bytes may be 0), aligned to 8
// bytes. Never returns null.
void* GetMem(std::size_t Bytes);

// Releases a block obtained from GetMem with the same Bytes. A null P is ignored.
void FreeMem(void* P, std::size_t Bytes);

// The bytes the pool has taken from malloc for its chunks so far (it never
// gives them back); 0 without the pool.
std::size_t PoolReserve();

#ifdef BIGARITH_HEAP_LEDGER
struct HeapLedger {
  std::uint64_t LiveBlocks;   // blocks handed out and not yet released
  std::uint64_t LiveBytes;    // their byte sizes added up
  std::uint64_t Allocations;  // every GetMem so far
};

// A snapshot of the counters.
HeapLedger Ledger();

// The next Count allocations succeed, the one after fails (and ends the
// process as an exhausted heap does). A negative Count switches it off.
void FailAllocationAfter(long Count);
#endif

}  // namespace BigArith::Platform
