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
constinit int InterruptDeferred = 0;
constinit bool InterruptWatched = false;

namespace {

constinit bool Installed = false;
constinit bool Ending = false;  // HonourInterrupt is writing the pending output

// The requests to end that the policy turns into an orderly end: the
// keyboard interrupt, and the signals whose default action ends the process
// without a fault of its own.
constexpr int Watched[] = {SIGINT, SIGHUP, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM};

extern "C" void OnInterrupt(int Sig) {
  InterruptPending = Sig;
}

extern "C" void HonourInterruptAtExit() {
  HonourInterrupt();
}

// Ends the process as Sig asks: 255 for a keyboard interrupt, otherwise by
// Sig itself with its default action, so the parent sees the signal.
[[noreturn]] void EndBySignal(int Sig) {
  Input.GiveBackUnread();
  if (Sig != SIGINT) {
    signal(Sig, SIG_DFL);
    sigset_t Set;
    sigemptyset(&Set);
    sigaddset(&Set, Sig);
    sigprocmask(SIG_UNBLOCK, &Set, nullptr);
    raise(Sig);
  }
  _exit(Sig == SIGINT ? 255 : 128 + Sig);
}

}  // namespace

void HonourInterrupt() {
  if (!InterruptWaiting() || Ending) return;
  const int Sig = InterruptPending != 0 ? static_cast<int>(InterruptPending) : InterruptDeferred;
  Ending = true;
  InterruptPending = 0;
  InterruptDeferred = 0;
  InterruptWatched = false;  // the writes below wait without the signal mask
  Output.TryFlush();
  EndBySignal(Sig);
}

void InterruptedWhileWriting() {
  const int Sig = InterruptPending;
  if (Sig == 0) return;  // another signal: the write is tried again
  if (InterruptDeferred != 0 || Ending) EndBySignal(Sig);
  InterruptPending = 0;
  InterruptDeferred = Sig;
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
  // The signals are blocked but inside ppoll, so one that comes just before
  // the wait ends it as surely as one that comes during it.
  sigset_t Block, Old;
  sigemptyset(&Block);
  for (int Sig : Watched)
    sigaddset(&Block, Sig);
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
  for (int Sig : Watched) {
    struct sigaction Old {};
    if (sigaction(Sig, nullptr, &Old) != 0) continue;
    // An ignored signal stays ignored (a background job keeps ignoring
    // SIGINT, nohup SIGHUP). SIGINT is taken over from any handler, the
    // others only from their default action.
    const bool Plain = (Old.sa_flags & SA_SIGINFO) == 0;
    if (Sig == SIGINT ? Plain && Old.sa_handler == SIG_IGN : !(Plain && Old.sa_handler == SIG_DFL))
      continue;
    struct sigaction New {};
    New.sa_handler = OnInterrupt;  // no SA_RESTART: a blocked read or write returns
    sigemptyset(&New.sa_mask);
    sigaction(Sig, &New, nullptr);
    InterruptWatched = true;
  }
  if (InterruptWatched) std::atexit(HonourInterruptAtExit);
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

}  // namespace BigArith::Platform
