// Console text streams: standard input read one character at a time, standard
// output written as strings.
//
// Reading: at end of input every read asks the file again and, when nothing
// comes, yields the code 26 and consumes nothing. A code 26 that is really in
// the input is an ordinary character.
//
// Writing: when the stream is a terminal every write reaches it at once;
// otherwise text waits in a buffer of 128 characters, written whenever the
// buffer fills, on Flush, and when the process ends. A line end is a carriage
// return and a line feed.
//
// A descriptor left non-blocking is waited for, not taken for a failure. A
// read or write that fails (a write that writes nothing included) ends the
// process at once: one line on standard error and the system's error number
// as exit status.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bigarith/api.h"

namespace BigArith::Platform {

class BIGARITH_API TextStream {
 public:
  static constexpr std::size_t OutputBufferSize = 128;
  static constexpr unsigned char EndOfInputChar = 26;

  // A stream over an open file descriptor; nothing is touched until first use.
  constexpr explicit TextStream(int Fd) : Fd_(Fd) {}
  // Writes what is still waiting (a failure ends the process) and gives
  // unread input back (GiveBackUnread).
  ~TextStream() {
    Flush();
    GiveBackUnread();
  }
  TextStream(const TextStream&) = delete;
  TextStream& operator=(const TextStream&) = delete;

  // Reads one character into Ch and returns true; at end of input stores 26,
  // consumes nothing and returns false.
  bool ReadChar(unsigned char& Ch);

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
  enum class Mode : std::uint8_t { Unknown, Terminal, Buffered };

  bool FillInput();
  void WriteOut(const char* Text, std::size_t Len);
  bool WriteRaw(const char* Text, std::size_t Len, int& Errno);
  // Writes the buffer out and empties it; false with Errno on a failure.
  bool WriteBuffer(int& Errno);

  int Fd_;
  Mode Mode_ = Mode::Unknown;
  std::size_t OutLen_ = 0;
  std::size_t InPos_ = 0;
  std::size_t InLen_ = 0;
  char OutBuf_[OutputBufferSize] = {};
  unsigned char InBuf_[4096] = {};
};

// The process's standard input (descriptor 0) and standard output (descriptor 1).
BIGARITH_API extern TextStream Input;
BIGARITH_API extern TextStream Output;

}  // namespace BigArith::Platform
