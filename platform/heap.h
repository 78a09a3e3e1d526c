// Heap blocks by byte size for the big-number library.
//
// Every block is released with the byte size it was allocated with. A failed
// allocation never returns: it writes one line on standard error and ends the
// process with exit status 203.
//
// Blocks may be taken and released on any thread, a block on another thread
// than the one that took it.
//
// Builds with assertions (no NDEBUG) keep the size and state of each block
// beside it: a block released twice, or with another size than it was
// allocated with, is reported on standard error and the process aborts.
//
// GetMem and FreeMem go through a hook pair, the defaults unless a program
// installs others before its first allocation: the tests count what is live,
// check sizes and fail allocations on purpose that way, around the defaults.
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

using GetMemHook = void* (*)(std::size_t Bytes);
using FreeMemHook = void (*)(void* P, std::size_t Bytes);

// Makes GetMem and FreeMem call Get and Free (null for either: the default).
// Only while no block is live, before other threads use the library. The
// hooks keep GetMem's and FreeMem's contracts and usually end in the
// defaults; a null P does not reach Free.
void SetHeapHooks(GetMemHook Get, FreeMemHook Free);

// The heap itself, behind the hooks.
void* DefaultGetMem(std::size_t Bytes);
void DefaultFreeMem(void* P, std::size_t Bytes);

// Ends the process as an exhausted heap does: one line on standard error
// (once, also when several threads run out at once), exit status 203.
[[noreturn]] void OutOfMemory();

}  // namespace BigArith::Platform
