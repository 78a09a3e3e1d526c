#include "bigarith/platform/policy.h"

#include <signal.h>
#include <unistd.h>

namespace BigArith::Platform {

namespace {

constinit bool Installed = false;

extern "C" void OnInterrupt(int) {
  _exit(255);
}

}  // namespace

void InstallConsolePolicy() {
  if (Installed) return;
  Installed = true;
  struct sigaction Old {};
  if (sigaction(SIGINT, nullptr, &Old) == 0 && Old.sa_handler != SIG_IGN) {
    struct sigaction New {};
    New.sa_handler = OnInterrupt;
    sigemptyset(&New.sa_mask);
    sigaction(SIGINT, &New, nullptr);
  }
  signal(SIGPIPE, SIG_IGN);
}

}  // namespace BigArith::Platform
