#include "bigarith/platform/textstream.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/interrupt.h"
#include "platform/process.h"

namespace BigArith::Platform {

constinit TextStream Input{0};
constinit TextStream Output{1};

namespace {

[[noreturn]] void StreamFailure(int Errno, const char* What, int Fd) {
  char Text[128];
  std::snprintf(Text, sizeof Text, "%s descriptor %d failed: %s", What, Fd, std::strerror(Errno));
  RunError(Errno != 0 ? Errno : 5, Text);
}

// A descriptor open for writing only never becomes readable, so it is not
// waited for: the read itself fails at once (EBADF), as on a closed one.
bool OpenForWritingOnly(int Fd) {
  const int Flags = fcntl(Fd, F_GETFL);
  return Flags >= 0 && (Flags & O_ACCMODE) == O_WRONLY;
}

}  // namespace

bool TextStream::FillInput() {
  for (;;) {
    // Under the console policy the wait comes first, so that an interrupt
    // cannot slip in between a check and a blocking read.
    if (InterruptWatched && !OpenForWritingOnly(Fd_) && !WaitUntilReady(Fd_, POLLIN))
      StreamFailure(errno, "waiting for", Fd_);
    ssize_t Got = read(Fd_, InBuf_, sizeof InBuf_);
    if (Got > 0) {
      InPos_ = 0;
      InLen_ = static_cast<std::size_t>(Got);
      return true;
    }
    if (Got == 0) return false;
    if (errno == EINTR) {
      HonourInterrupt();
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // A descriptor left non-blocking: input that is not there yet is
      // waited for, not taken for a failure.
      if (!WaitUntilReady(Fd_, POLLIN)) StreamFailure(errno, "waiting for", Fd_);
    } else {
      StreamFailure(errno, "reading from", Fd_);
    }
  }
}

bool TextStream::ReadChar(unsigned char& Ch) {
  if (InterruptPending) HonourInterrupt();  // a deferred one was honoured where it came
  if (InPos_ == InLen_ && !FillInput()) {
    Ch = EndOfInputChar;
    return false;
  }
  Ch = InBuf_[InPos_++];
  return true;
}

void TextStream::GiveBackUnread() {
  if (InPos_ == InLen_) return;
  // Fails harmlessly where the descriptor cannot seek (pipes, terminals).
  if (lseek(Fd_, -static_cast<off_t>(InLen_ - InPos_), SEEK_CUR) >= 0) InPos_ = InLen_;
}

bool TextStream::WriteRaw(const char* Text, std::size_t Len, int& Errno) {
  while (Len > 0) {
    ssize_t Done = write(Fd_, Text, Len);
    if (Done > 0) {
      Text += Done;
      Len -= static_cast<std::size_t>(Done);
    } else if (Done == 0) {
      Errno = EIO;  // nothing written and no error: it would only repeat
      return false;
    } else if (errno == EINTR) {
      InterruptedWhileWriting();
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!WaitUntilReady(Fd_, POLLOUT)) {
        Errno = errno;
        return false;
      }
    } else {
      Errno = errno;
      return false;
    }
  }
  return true;
}

// An interrupt that came while the text was being written is honoured once
// all of it is written or in the buffer.
void TextStream::WriteOut(const char* Text, std::size_t Len) {
  if (InterruptPending) HonourInterrupt();
  if (Mode_ == Mode::Unknown) Mode_ = isatty(Fd_) ? Mode::Terminal : Mode::Buffered;
  int Errno = 0;
  if (Mode_ == Mode::Terminal) {
    if (!WriteRaw(Text, Len, Errno)) StreamFailure(Errno, "writing to", Fd_);
  } else {
    while (Len > 0) {
      std::size_t Room = OutputBufferSize - OutLen_;
      std::size_t Take = Len < Room ? Len : Room;
      std::memcpy(OutBuf_ + OutLen_, Text, Take);
      OutLen_ += Take;
      Text += Take;
      Len -= Take;
      if (OutLen_ == OutputBufferSize && !WriteBuffer(Errno))
        StreamFailure(Errno, "writing to", Fd_);
    }
  }
  if (InterruptDeferred) HonourInterrupt();
}

void TextStream::Write(std::string_view Text) {
  if (!Text.empty()) WriteOut(Text.data(), Text.size());
}

void TextStream::WriteLn(std::string_view Text) {
  Write(Text);
  WriteOut("\r\n", 2);
}

bool TextStream::WriteBuffer(int& Errno) {
  std::size_t Len = OutLen_;
  OutLen_ = 0;
  return WriteRaw(OutBuf_, Len, Errno);
}

bool TextStream::TryFlush() {
  int Errno = 0;
  const bool Written = WriteBuffer(Errno);
  if (InterruptWaiting()) HonourInterrupt();
  return Written;
}

void TextStream::Flush() {
  int Errno = 0;
  if (!WriteBuffer(Errno)) StreamFailure(Errno, "writing to", Fd_);
  if (InterruptWaiting()) HonourInterrupt();
}

}  // namespace BigArith::Platform
