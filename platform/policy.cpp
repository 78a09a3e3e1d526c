#include "bigarith/platform/policy.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "bigarith/platform/textstream.h"
#include "platform/interrupt.h"
#include "platform/streamstate.h"

namespace BigArith::Platform {

static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");
constinit std::atomic<int> InterruptPending = 0;
constinit std::atomic<int> InterruptDeferred = 0;
constinit std::atomic<bool> InterruptWatched = false;

namespace {

constinit bool Installed = false;
// HonourInterrupt is writing the pending output.
constinit std::atomic<bool> Ending = false;

// The requests to end that the policy turns into an orderly end: the
// keyboard interrupt, and the signals whose default action ends the process
// without a fault of its own.
constexpr int Watched[] = {SIGINT, SIGHUP, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM};

extern "C" void OnInterrupt(int Sig) {
  InterruptPending.store(Sig, std::memory_order_relaxed);
}

extern "C" void HonourInterruptAtExit() {
  HonourInterrupt();
}

// Ends the process as Sig asks: 255 for a keyboard interrupt, otherwise by
// Sig itself with its default action, so the parent sees the signal.
[[noreturn]] void EndBySignal(int Sig) {
  GiveBackOnTheWayOut(Input);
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
  if (!InterruptWaiting() || Ending.exchange(true)) return;
  int Sig = InterruptPending.exchange(0);
  if (Sig == 0) Sig = InterruptDeferred.load();
  if (Sig == 0) {  // another thread took it meanwhile and ends the process
    Ending = false;
    return;
  }
  InterruptDeferred = 0;
  InterruptWatched = false;  // the writes below wait without the signal mask
  FlushOnTheWayOut(Output);
  EndBySignal(Sig);
}

void InterruptedWhileWriting() {
  const int Sig = InterruptPending.exchange(0);
  if (Sig == 0) return;  // another signal: the write is tried again
  if (InterruptDeferred.exchange(Sig) != 0 || Ending.load()) EndBySignal(Sig);
}

bool WaitUntilReady(int Fd, short Events) {
  // A write held up here goes on after a first interrupt; a read ends.
  auto Interrupted = Events == POLLOUT ? InterruptedWhileWriting : HonourInterrupt;
  pollfd P{Fd, Events, 0};
  if (!InterruptWatched.load(std::memory_order_relaxed)) {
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
