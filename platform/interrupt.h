// A keyboard interrupt under the console policy: the signal handler only
// records it; the stream operation it interrupted, or the next one, or the
// end of the process, writes the pending output and ends the process with
// exit status 255.
#pragma once

#include <signal.h>

namespace BigArith::Platform {

// Set by the policy's SIGINT handler, and only there.
extern volatile sig_atomic_t InterruptPending;
// An interrupt came while a write was held up: the write goes on, and the
// interrupt is honoured once the stream operation it belongs to is done.
extern bool InterruptDeferred;
// True once the policy's handler is installed: waits for a stream then let
// the interrupt in only while they block, so none is missed.
extern bool InterruptWatched;

// Whether an interrupt waits to be honoured.
inline bool InterruptWaiting() {
  return InterruptPending != 0 || InterruptDeferred;
}

// When an interrupt waits: writes pending standard output (as far as it
// can), gives unread standard input back, and ends the process with 255.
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
