#include "platform/process.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bigarith/platform/textstream.h"
#include "platform/interrupt.h"
#include "platform/streamstate.h"

namespace BigArith::Platform {

namespace {

void WriteAll(int Fd, const char* Text, std::size_t Len) {
  while (Len > 0) {
    ssize_t Done = write(Fd, Text, Len);
    if (Done < 0 && errno == EINTR) {
      // Held up (a full pipe): a second interrupt ends the wait.
      InterruptedWhileWriting();
      continue;
    }
    if (Done <= 0) return;
    Text += Done;
    Len -= static_cast<std::size_t>(Done);
  }
}

}  // namespace

void Halt(int Status) {
  Output.Flush();
  std::exit(Status);
}

void RunError(int Status, const char* What) {
  // The first failure is the one reported, so a failing flush stays quiet here.
  FlushOnTheWayOut(Output);
  char Line[160];
  int Len = std::snprintf(Line, sizeof Line, "Runtime error %d: %s\n", Status, What);
  if (Len > 0) WriteAll(2, Line, std::strlen(Line));
  GiveBackOnTheWayOut(Input);
  _exit(Status);
}

}  // namespace BigArith::Platform
