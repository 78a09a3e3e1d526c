#include "process.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "textstream.h"

namespace BigArith::Platform {

namespace {

constinit bool Started = false;

extern "C" void OnInterrupt(int) {
  _exit(255);
}

extern "C" void FlushAtExit() {
  Output.Flush();
}

void WriteAll(int Fd, const char* Text, std::size_t Len) {
  while (Len > 0) {
    ssize_t Done = write(Fd, Text, Len);
    if (Done < 0 && errno == EINTR) continue;
    if (Done <= 0) return;
    Text += Done;
    Len -= static_cast<std::size_t>(Done);
  }
}

}  // namespace

void StartUp() {
  if (Started) return;
  Started = true;
  struct sigaction Old {};
  if (sigaction(SIGINT, nullptr, &Old) == 0 && Old.sa_handler != SIG_IGN) {
    struct sigaction New {};
    New.sa_handler = OnInterrupt;
    sigemptyset(&New.sa_mask);
    sigaction(SIGINT, &New, nullptr);
  }
  signal(SIGPIPE, SIG_IGN);
  std::atexit(FlushAtExit);
}

void Halt(int Status) {
  Output.Flush();
  std::exit(Status);
}

void RunError(int Status, const char* What) {
  // The first failure is the one reported, so a failing flush stays quiet here.
  Output.TryFlush();
  char Line[160];
  int Len = std::snprintf(Line, sizeof Line, "Runtime error %d: %s\n", Status, What);
  if (Len > 0) WriteAll(2, Line, std::strlen(Line));
  _exit(Status);
}

}  // namespace BigArith::Platform
