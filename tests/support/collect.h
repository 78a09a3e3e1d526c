// Test helpers without test-framework dependencies: hooks that collect the
// library's text in memory. Shared by the tests, the fuzz targets and the
// benchmarks.
#pragma once

#include <string>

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
inline void CollectFatal(BigArith::TextStream&, const BigArith::ShortString& S) {
  Warned += "fatal:";
  CollectWarning(*BigArith::StdErr, S);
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

}  // namespace TestSupport
