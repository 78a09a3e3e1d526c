// Test helpers: streams over given bytes, and with them the hook collector
// (support/collect.h).
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "bigarith/bigarith.h"
#include "support/collect.h"

namespace TestSupport {

// A read descriptor that yields Bytes and then end of input.
inline int DescriptorWith(const std::string& Bytes) {
  int Fd = memfd_create("bigarith-test", 0);
  EXPECT_GE(Fd, 0);
  EXPECT_EQ(write(Fd, Bytes.data(), Bytes.size()), static_cast<ssize_t>(Bytes.size()));
  lseek(Fd, 0, SEEK_SET);
  return Fd;
}

// A text stream over given bytes, closed with the object.
class StreamOver {
 public:
  explicit StreamOver(const std::string& Bytes) : Fd_(DescriptorWith(Bytes)), Stream_(Fd_) {}
  ~StreamOver() { close(Fd_); }
  BigArith::TextStream& operator*() { return Stream_; }

 private:
  int Fd_;
  BigArith::TextStream Stream_;
};

}  // namespace TestSupport
