// Test helper without test-framework dependencies: the hook collector. Its
// hooks collect the library's text in memory, for the tests, the fuzz
// targets and the benchmarks alike:
//  - CollectText() routes the text into Written and Warned for good (the
//    fuzz targets, the benchmarks);
//  - a HookCapture does the same while it lives, also logs every call with
//    its hook and stream, and puts the previous hooks back after.
#pragma once

#include <string>
#include <vector>

#include "bigarith/bigarith.h"

namespace TestSupport {

// What the collecting hooks received: the WriteString pieces joined, and each
// message as a line ending in a carriage return and a line feed, as the
// default hooks would write it ("fatal:" in front of a FatalError).
inline std::string Written;
inline std::string Warned;

inline void CollectWrite(BigArith::TextStream&, const BigArith::ShortString& S) {
  Written += S.View();
}
inline void CollectWarning(BigArith::TextStream&, const BigArith::ShortString& S) {
  Warned += S.View();
  Warned += "\r\n";
}
inline void CollectFatal(BigArith::TextStream& F, const BigArith::ShortString& S) {
  Warned += "fatal:";
  CollectWarning(F, S);
}

// Routes the library's text into Written and Warned.
inline void CollectText() {
  BigArith::WriteString = CollectWrite;
  BigArith::Warning = CollectWarning;
  BigArith::FatalError = CollectFatal;
}

// The text BigIntWrite sends for X, through whatever WriteString hook is in
// place that collects into Written.
inline std::string Text(const BigArith::BigInt& X) {
  Written.clear();
  X.BigIntWrite(BigArith::Output);
  return Written;
}

// The collector's hooks in place while alive, each call logged in order.
class HookCapture {
 public:
  struct Call {
    std::string Hook;
    const BigArith::TextStream* Stream;
    std::string Text;
    bool operator==(const Call&) const = default;
  };

  HookCapture()
      : Saved_{BigArith::Error, BigArith::Warning, BigArith::FatalError, BigArith::WriteString},
        SavedRead_(BigArith::ReadString),
        Outer_(Current_) {
    Current_ = this;
    TestSupport::Written.clear();
    Warned.clear();
    BigArith::Error = Logged<0, CollectWarning>;
    BigArith::Warning = Logged<1, CollectWarning>;
    BigArith::FatalError = Logged<2, CollectFatal>;
    BigArith::WriteString = Logged<3, CollectWrite>;
  }
  ~HookCapture() {
    BigArith::Error = Saved_[0];
    BigArith::Warning = Saved_[1];
    BigArith::FatalError = Saved_[2];
    BigArith::WriteString = Saved_[3];
    BigArith::ReadString = SavedRead_;
    Current_ = Outer_;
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
  static constexpr const char* Names[] = {"Error", "Warning", "FatalError", "WriteString"};

  // The collector's hook Collect, which also logs the call as one to hook
  // Names[Hook].
  template <int Hook, BigArith::WriteProcedureType Collect>
  static void Logged(BigArith::TextStream& F, const BigArith::ShortString& S) {
    Collect(F, S);
    if (Current_ != nullptr) Current_->Calls_.push_back({Names[Hook], &F, std::string(S.View())});
  }

  static inline HookCapture* Current_ = nullptr;
  BigArith::WriteProcedureType Saved_[4];
  BigArith::ReadProcedureType SavedRead_;
  HookCapture* Outer_;
  std::vector<Call> Calls_;
};

}  // namespace TestSupport
