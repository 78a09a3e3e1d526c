// A keyboard interrupt under the console policy: the signal handler only
// records it; the stream operation it interrupted, or the next one, or the
// end of the process, writes the pending output and ends the process with
// exit status 255.
#pragma once

#include <signal.h>

namespace BigArith::Platform {

// Set by the policy's SIGINT handler, and only there.
extern volatile sig_atomic_t InterruptPending;
// True once the policy's handler is installed: waits for a stream then let
// the interrupt in only while they block, so none is missed.
extern bool InterruptWatched;

// When an interrupt is pending: writes pending standard output (as far as it
// can), gives unread standard input back, and ends the process with 255.
void HonourInterrupt();

// Waits until Fd is ready for Events (POLLIN or POLLOUT), honouring an
// interrupt that arrives meanwhile. False with errno set when the wait fails.
bool WaitUntilReady(int Fd, short Events);

}  // namespace BigArith::Platform
