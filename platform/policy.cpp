#include "bigarith/platform/policy.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "bigarith/platform/textstream.h"
#include "platform/interrupt.h"

namespace BigArith::Platform {

constinit volatile sig_atomic_t InterruptPending = 0;
constinit bool InterruptDeferred = false;
constinit bool InterruptWatched = false;

namespace {

constinit bool Installed = false;
constinit bool Ending = false;  // HonourInterrupt is writing the pending output

extern "C" void OnInterrupt(int) {
  InterruptPending = 1;
}

extern "C" void HonourInterruptAtExit() {
  HonourInterrupt();
}

}  // namespace

void HonourInterrupt() {
  if (!InterruptWaiting() || Ending) return;
  Ending = true;
  InterruptPending = 0;
  InterruptDeferred = false;
  InterruptWatched = false;  // the writes below wait without the signal mask
  Output.TryFlush();
  Input.GiveBackUnread();
  _exit(255);
}

void InterruptedWhileWriting() {
  if (InterruptPending == 0) return;  // another signal: the write is tried again
  if (InterruptDeferred || Ending) _exit(255);
  InterruptPending = 0;
  InterruptDeferred = true;
}

bool WaitUntilReady(int Fd, short Events) {
  // A write held up here goes on after a first interrupt; a read ends.
  auto Interrupted = Events == POLLOUT ? InterruptedWhileWriting : HonourInterrupt;
  pollfd P{Fd, Events, 0};
  if (!InterruptWatched) {
    while (poll(&P, 1, -1) < 0) {
      if (errno != EINTR) return false;
      Interrupted();
    }
    return true;
  }
  // SIGINT is blocked but inside ppoll, so an interrupt that comes just
  // before the wait ends it as surely as one that comes during it.
  sigset_t Block, Old;
  sigemptyset(&Block);
  sigaddset(&Block, SIGINT);
  sigprocmask(SIG_BLOCK, &Block, &Old);
  Interrupted();
  int Got = ppoll(&P, 1, nullptr, &Old);
  const int Errno = errno;
  sigprocmask(SIG_SETMASK, &Old, nullptr);
  Interrupted();
  if (Got < 0 && Errno != EINTR) {
    errno = Errno;
    return false;
  }
  return true;
}

void InstallConsolePolicy() {
  if (Installed) return;
  Installed = true;
  struct sigaction Old {};
  if (sigaction(SIGINT, nullptr, &Old) == 0 && Old.sa_handler != SIG_IGN) {
    struct sigaction New {};
    New.sa_handler = OnInterrupt;  // no SA_RESTART: a blocked read or write returns
    sigemptyset(&New.sa_mask);
    sigaction(SIGINT, &New, nullptr);
    InterruptWatched = true;
    std::atexit(HonourInterruptAtExit);
  }
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

}  // namespace BigArith::Platform
