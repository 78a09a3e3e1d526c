// Test helpers: hooks that collect what the library sends them, and streams
// over given bytes.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bigarith/bigarith.h"

namespace TestSupport {

// Replaces every hook while alive, recording each call; restores them after.
class HookCapture {
 public:
  struct Call {
    std::string Hook;
    const BigArith::TextStream* Stream;
    std::string Text;
    bool operator==(const Call&) const = default;
  };

  HookCapture() {
    Saved_ = {BigArith::Error, BigArith::Warning, BigArith::FatalError, BigArith::WriteString};
    SavedRead_ = BigArith::ReadString;
    Current_ = this;
    BigArith::Error = [](BigArith::TextStream& F, const BigArith::ShortString& S) {
      Record("Error", F, S);
    };
    BigArith::Warning = [](BigArith::TextStream& F, const BigArith::ShortString& S) {
      Record("Warning", F, S);
    };
    BigArith::FatalError = [](BigArith::TextStream& F, const BigArith::ShortString& S) {
      Record("FatalError", F, S);
    };
    BigArith::WriteString = [](BigArith::TextStream& F, const BigArith::ShortString& S) {
      Record("WriteString", F, S);
    };
  }
  ~HookCapture() {
    BigArith::Error = Saved_[0];
    BigArith::Warning = Saved_[1];
    BigArith::FatalError = Saved_[2];
    BigArith::WriteString = Saved_[3];
    BigArith::ReadString = SavedRead_;
    Current_ = nullptr;
  }
  HookCapture(const HookCapture&) = delete;
  HookCapture& operator=(const HookCapture&) = delete;

  const std::vector<Call>& Calls() const { return Calls_; }
  // The texts of the calls to one hook, in order.
  std::vector<std::string> Texts(const std::string& Hook) const {
    std::vector<std::string> Out;
    for (const Call& C : Calls_)
      if (C.Hook == Hook) Out.push_back(C.Text);
    return Out;
  }
  // The WriteString pieces joined.
  std::string Written() const {
    std::string Out;
    for (const std::string& T : Texts("WriteString"))
      Out += T;
    return Out;
  }
  void Clear() { Calls_.clear(); }

 private:
  static void Record(const char* Hook, BigArith::TextStream& F, const BigArith::ShortString& S) {
    Current_->Calls_.push_back({Hook, &F, std::string(S.View())});
  }
  static inline HookCapture* Current_ = nullptr;
  std::vector<BigArith::WriteProcedureType> Saved_;
  BigArith::ReadProcedureType SavedRead_;
  std::vector<Call> Calls_;
};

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
