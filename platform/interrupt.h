// A keyboard interrupt or a request to end (SIGHUP, SIGTERM and the like)
// under the console policy: the signal handler only records it; the stream
// operation it interrupted, or the next one, or the end of the process,
// writes the pending output and ends the process: with exit status 255 for
// SIGINT, by the signal itself for the others.
#pragma once

#include <atomic>

namespace BigArith::Platform {

// Atomic, as any thread may look at them (and lock-free, so a signal
// handler may set them).

// The signal the policy's handler recorded (0 for none). Set there only.
extern std::atomic<int> InterruptPending;
// A signal that came while a write was held up (0 for none): the write goes
// on, and the signal is honoured once the stream operation it belongs to is
// done.
extern std::atomic<int> InterruptDeferred;
// True once the policy's handlers are installed: waits for a stream then let
// the signals in only while they block, so none is missed.
extern std::atomic<bool> InterruptWatched;

// Whether an interrupt waits to be honoured.
inline bool InterruptWaiting() {
  return InterruptPending.load(std::memory_order_relaxed) != 0 ||
         InterruptDeferred.load(std::memory_order_relaxed) != 0;
}

// When an interrupt waits: writes pending standard output (as far as it
// can), gives unread standard input back, and ends the process.
void HonourInterrupt();

// Called where a write returned EINTR. A first interrupt is deferred, so the
// text under way is not lost; a second one, or one while HonourInterrupt is
// writing, ends the process at once: the output is held up and the user
// asked again.
void InterruptedWhileWriting();

// Waits until Fd is ready for Events (POLLIN or POLLOUT), honouring an
// interrupt that arrives meanwhile. False with errno set when the wait fails.
bool WaitUntilReady(int Fd, short Events);

}  // namespace BigArith::Platform
