// What a text stream holds: its descriptor, buffers and lock. Private to the
// platform layer, so that it may change without changing the public header.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <cstdint>

#include "bigarith/platform/textstream.h"

namespace BigArith::Platform {

enum class OutputMode : std::uint8_t { Unknown, Terminal, Buffered };

struct TextStreamState {
  constexpr TextStreamState(int AFd, bool AOwned) : Fd(AFd), Owned(AOwned) {}

  // Recursive: an interrupt honoured inside an operation flushes the stream
  // that operation holds.
  pthread_mutex_t Lock = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
  int Fd;
  bool Owned;          // allocated for a stream of the host's, released with it
  bool Ended = false;  // the stream's destructor has run: no buffering any more
  OutputMode Mode = OutputMode::Unknown;
  std::int8_t WritingOnly = -1;  // the descriptor is open for writing only (-1: not known yet)
  std::size_t OutLen = 0;
  std::size_t InPos = 0;
  std::size_t InLen = 0;
  char OutBuf[TextStream::OutputBufferSize] = {};
  unsigned char InBuf[4096] = {};
};

// The state of F, made on its first use.
TextStreamState& StateOf(TextStream& F);

// On a way out of the process: write what waits in F's buffer (false when it
// could not be written), or give back F's unread input. Each waits only a
// moment for a lock that another thread holds, which may be held up for good.
bool FlushOnTheWayOut(TextStream& F);
void GiveBackOnTheWayOut(TextStream& F);

}  // namespace BigArith::Platform
