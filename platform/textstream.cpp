#include "bigarith/platform/textstream.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/single_threaded.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#include "platform/interrupt.h"
#include "platform/process.h"
#include "platform/streamstate.h"

namespace BigArith::Platform {

namespace {

constinit TextStreamState InputState{0, false};
constinit TextStreamState OutputState{1, false};

}  // namespace

constinit TextStream Input{0, InputState};
constinit TextStream Output{1, OutputState};

TextStreamState& StateOf(TextStream& F) {
  TextStreamState* S = F.State_.load(std::memory_order_acquire);
  if (S != nullptr) return *S;
  TextStreamState* Made = new (std::nothrow) TextStreamState(F.Fd_, true);
  if (Made == nullptr) RunError(203, "out of memory");
  // Two threads that use a new stream at once agree on one state.
  if (F.State_.compare_exchange_strong(S, Made, std::memory_order_acq_rel)) return *Made;
  delete Made;
  return *S;
}

namespace {

[[noreturn]] void StreamFailure(int Errno, const char* What, int Fd) {
  char Text[128];
  std::snprintf(Text, sizeof Text, "%s descriptor %d failed: %s", What, Fd, std::strerror(Errno));
  RunError(Errno != 0 ? Errno : 5, Text);
}

// A descriptor open for writing only never becomes readable, so it is not
// waited for: the read itself fails at once (EBADF), as on a closed one.
bool OpenForWritingOnly(TextStreamState& S) {
  if (S.WritingOnly < 0) {
    const int Flags = fcntl(S.Fd, F_GETFL);
    S.WritingOnly = Flags >= 0 && (Flags & O_ACCMODE) == O_WRONLY;
  }
  return S.WritingOnly != 0;
}

// Holds a stream's lock for one operation. The lock is recursive: an
// interrupt honoured inside an operation flushes the very stream it holds.
// While the process has one thread the lock is not needed, and not taken:
// no other thread can start until this one, busy here, starts it.
class Locked {
 public:
  explicit Locked(TextStreamState& S) : S_(S), Held_(!__libc_single_threaded) {
    if (Held_) pthread_mutex_lock(&S_.Lock);
  }
  ~Locked() {
    if (Held_) pthread_mutex_unlock(&S_.Lock);
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  TextStreamState& S_;
  const bool Held_;
};

// Reads more input into the buffer; false at end of input.
bool FillInput(TextStreamState& S) {
  for (;;) {
    // Under the console policy the wait comes first, so that an interrupt
    // cannot slip in between a check and a blocking read.
    if (InterruptWatched.load(std::memory_order_relaxed) && !OpenForWritingOnly(S) &&
        !WaitUntilReady(S.Fd, POLLIN))
      StreamFailure(errno, "waiting for", S.Fd);
    // Once the stream's destructor has run, nothing is read ahead that
    // nobody would give back.
    ssize_t Got = read(S.Fd, S.InBuf, S.Ended ? 1 : sizeof S.InBuf);
    if (Got > 0) {
      S.InPos = 0;
      S.InLen = static_cast<std::size_t>(Got);
      return true;
    }
    if (Got == 0) return false;
    if (errno == EINTR) {
      HonourInterrupt();
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // A descriptor left non-blocking: input that is not there yet is
      // waited for, not taken for a failure.
      if (!WaitUntilReady(S.Fd, POLLIN)) StreamFailure(errno, "waiting for", S.Fd);
    } else {
      StreamFailure(errno, "reading from", S.Fd);
    }
  }
}

bool WriteRaw(int Fd, const char* Text, std::size_t Len, int& Errno) {
  while (Len > 0) {
    ssize_t Done = write(Fd, Text, Len);
    if (Done > 0) {
      Text += Done;
      Len -= static_cast<std::size_t>(Done);
    } else if (Done == 0) {
      Errno = EIO;  // nothing written and no error: it would only repeat
      return false;
    } else if (errno == EINTR) {
      InterruptedWhileWriting();
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!WaitUntilReady(Fd, POLLOUT)) {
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

// Writes the buffer out and empties it; false with Errno on a failure.
bool WriteBuffer(TextStreamState& S, int& Errno) {
  std::size_t Len = S.OutLen;
  S.OutLen = 0;
  return WriteRaw(S.Fd, S.OutBuf, Len, Errno);
}

void Put(TextStreamState& S, const char* Text, std::size_t Len) {
  int Errno = 0;
  if (S.Mode == OutputMode::Terminal || S.Ended) {
    if (!WriteRaw(S.Fd, Text, Len, Errno)) StreamFailure(Errno, "writing to", S.Fd);
    return;
  }
  while (Len > 0) {
    std::size_t Room = TextStream::OutputBufferSize - S.OutLen;
    std::size_t Take = Len < Room ? Len : Room;
    std::memcpy(S.OutBuf + S.OutLen, Text, Take);
    S.OutLen += Take;
    Text += Take;
    Len -= Take;
    if (S.OutLen == TextStream::OutputBufferSize && !WriteBuffer(S, Errno))
      StreamFailure(Errno, "writing to", S.Fd);
  }
}

// Writes Text and then Tail as one operation. An interrupt that came while
// the text was being written is honoured once all of it is written or in the
// buffer.
void WriteOut(TextStreamState& S, std::string_view Text, std::string_view Tail) {
  Locked Hold(S);
  if (InterruptPending.load(std::memory_order_relaxed) != 0) HonourInterrupt();
  if (S.Mode == OutputMode::Unknown)
    S.Mode = isatty(S.Fd) ? OutputMode::Terminal : OutputMode::Buffered;
  if (!Text.empty()) Put(S, Text.data(), Text.size());
  if (!Tail.empty()) Put(S, Tail.data(), Tail.size());
  if (InterruptDeferred.load(std::memory_order_relaxed) != 0) HonourInterrupt();
}

void GiveBack(TextStreamState& S) {
  if (S.InPos == S.InLen) return;
  // Fails harmlessly where the descriptor cannot seek (pipes, terminals).
  if (lseek(S.Fd, -static_cast<off_t>(S.InLen - S.InPos), SEEK_CUR) >= 0) S.InPos = S.InLen;
}

// The lock of a stream on a way out of the process: waited for only a
// moment, since the thread that holds it may be held up for good (writing
// into a full pipe, say). True when it was taken.
bool LockOnTheWayOut(TextStreamState& S) {
  timespec Until{};
  clock_gettime(CLOCK_REALTIME, &Until);
  Until.tv_nsec += 200 * 1000 * 1000;
  if (Until.tv_nsec >= 1000 * 1000 * 1000) {
    Until.tv_sec += 1;
    Until.tv_nsec -= 1000 * 1000 * 1000;
  }
  return pthread_mutex_timedlock(&S.Lock, &Until) == 0;
}

}  // namespace

TextStream::~TextStream() {
  TextStreamState* S = State_.load(std::memory_order_acquire);
  if (S == nullptr) return;  // never used
  {
    Locked Hold(*S);
    int Errno = 0;
    if (!WriteBuffer(*S, Errno)) StreamFailure(Errno, "writing to", S->Fd);
    GiveBack(*S);
    S->Ended = true;
    // One that came while the last text was written.
    if (InterruptWaiting()) HonourInterrupt();
  }
  if (S->Owned) delete S;
}

bool TextStream::ReadChar(unsigned char& Ch) {
  TextStreamState& S = StateOf(*this);
  Locked Hold(S);
  // A deferred interrupt was honoured where it came.
  if (InterruptPending.load(std::memory_order_relaxed) != 0) HonourInterrupt();
  if (S.InPos == S.InLen && !FillInput(S)) {
    Ch = EndOfInputChar;
    return false;
  }
  Ch = S.InBuf[S.InPos++];
  return true;
}

void TextStream::Scan(ScanProcedure Read, void* Context) {
  TextStreamState& S = StateOf(*this);
  Locked Hold(S);
  if (InterruptPending.load(std::memory_order_relaxed) != 0) HonourInterrupt();
  for (;;) {
    if (S.InPos == S.InLen && !FillInput(S)) {
      const unsigned char* None = S.InBuf + S.InPos;
      Read(Context, None, None);
      return;
    }
    const unsigned char* Next = S.InBuf + S.InPos;
    const unsigned char* End = S.InBuf + S.InLen;
    const bool Done = Read(Context, Next, End);
    S.InPos = static_cast<std::size_t>(Next - S.InBuf);
    if (Done) return;
  }
}

void TextStream::Write(std::string_view Text) {
  if (!Text.empty()) WriteOut(StateOf(*this), Text, {});
}

void TextStream::WriteLn(std::string_view Text) {
  WriteOut(StateOf(*this), Text, "\r\n");
}

bool TextStream::TryFlush() {
  TextStreamState& S = StateOf(*this);
  Locked Hold(S);
  int Errno = 0;
  const bool Written = WriteBuffer(S, Errno);
  if (InterruptWaiting()) HonourInterrupt();
  return Written;
}

void TextStream::Flush() {
  TextStreamState& S = StateOf(*this);
  Locked Hold(S);
  int Errno = 0;
  if (!WriteBuffer(S, Errno)) StreamFailure(Errno, "writing to", S.Fd);
  if (InterruptWaiting()) HonourInterrupt();
}

void TextStream::GiveBackUnread() {
  TextStreamState& S = StateOf(*this);
  Locked Hold(S);
  GiveBack(S);
}

bool FlushOnTheWayOut(TextStream& F) {
  TextStreamState& S = StateOf(F);
  if (!LockOnTheWayOut(S)) return false;
  int Errno = 0;
  const bool Written = WriteBuffer(S, Errno);
  pthread_mutex_unlock(&S.Lock);
  return Written;
}

void GiveBackOnTheWayOut(TextStream& F) {
  TextStreamState& S = StateOf(F);
  if (!LockOnTheWayOut(S)) return;
  GiveBack(S);
  pthread_mutex_unlock(&S.Lock);
}

}  // namespace BigArith::Platform
