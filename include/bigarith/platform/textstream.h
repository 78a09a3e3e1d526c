// Console text streams: standard input read one character at a time (or a
// word at a time, through Scan), standard output written as strings.
//
// Reading: at end of input every read asks the file again and, when nothing
// comes, yields the code 26 and consumes nothing. A code 26 that is really in
// the input is an ordinary character.
//
// Writing: when the stream is a terminal every write reaches it at once;
// otherwise text waits in a buffer of 128 characters, written whenever the
// buffer fills, on Flush, and when the stream is destroyed. Input and Output
// are never really gone: once their destructors have run (at the end of the
// process, in whatever order against the host's own static objects), they
// write straight through and read one character at a time, so text written
// from a later static destructor still arrives and unread input is never
// held back. A line end is a carriage return and a line feed.
//
// Threads: a stream may be used from several threads at once. Each call is
// whole (a Write, a WriteLn with its line end, a Scan): the text of two
// threads may interleave between calls, never inside one.
//
// A descriptor left non-blocking is waited for, not taken for a failure. A
// read or write that fails (a write that writes nothing included) ends the
// process at once: one line on standard error and the system's error number
// as exit status.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bigarith/api.h"

namespace BigArith::Platform {

// The buffers, the position and the lock of one stream: the platform layer's
// own, so that they may change without changing this header.
struct TextStreamState;

class BIGARITH_API TextStream {
 public:
  static constexpr std::size_t OutputBufferSize = 128;
  static constexpr unsigned char EndOfInputChar = 26;

  // A stream over an open file descriptor; nothing is touched (or allocated)
  // until first use.
  constexpr explicit TextStream(int Fd) : Fd_(Fd) {}
  // Internal: one of the library's own streams, over a state that is never
  // destroyed.
  constexpr TextStream(int Fd, TextStreamState& AState) : Fd_(Fd), State_(&AState) {}
  // Writes what is still waiting (a failure ends the process) and gives
  // unread input back (GiveBackUnread).
  ~TextStream();
  TextStream(const TextStream&) = delete;
  TextStream& operator=(const TextStream&) = delete;

  // Reads one character into Ch and returns true; at end of input stores 26,
  // consumes nothing and returns false.
  bool ReadChar(unsigned char& Ch);

  // A reader of characters in bulk: it is given the characters read ahead
  // and not yet used, [Next, End), moves Next past the ones it uses and
  // returns true when it is done, false when it has used them all and wants
  // more. At end of input it is called once with Next == End and its answer
  // ends the Scan.
  using ScanProcedure = bool (*)(void* Context, const unsigned char*& Next,
                                 const unsigned char* End);
  // Hands the input to Read, as often as it asks, as one call: no other
  // thread reads the stream meanwhile.
  void Scan(ScanProcedure Read, void* Context);

  void Write(std::string_view Text);
  void WriteLn(std::string_view Text);  // Text, then carriage return and line feed
  void WriteLn() { WriteLn({}); }

  // Writes what is waiting in the buffer; a failure ends the process.
  void Flush();
  // The same, but a failure only makes it return false (and drops the text).
  bool TryFlush();

  // Input read ahead but not used is given back where the file can seek: its
  // offset is left just past the last character ReadChar returned. Pipes and
  // terminals are left as they are.
  void GiveBackUnread();

  int Fd() const { return Fd_; }

 private:
  friend TextStreamState& StateOf(TextStream& F);

  int Fd_;
  std::atomic<TextStreamState*> State_{nullptr};
};

// The process's standard input (descriptor 0) and standard output (descriptor 1).
BIGARITH_API extern TextStream Input;
BIGARITH_API extern TextStream Output;

}  // namespace BigArith::Platform
