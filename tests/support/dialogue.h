// Test helper without test-framework dependencies: the console program's
// dialogue and the library's messages, each text in this one place, for
// the tests, the reference and the fuzz targets.
#pragma once

#include <string>

namespace TestSupport::Console {

// The messages as the library hands them to its hooks.
inline const std::string EmptyMessage = "Empty string. Treating as zero.";
inline const std::string SignOnlyMessage = "Error in string. Treating as zero.";
inline const std::string BadGroupMessage = "Error has occured in reading a string as a BigInt";
inline const std::string DivideByZeroMessage = "Divide by zero";

// The dialogue's pieces as they appear on standard output.
inline const std::string LineEnd = "\r\n";
inline const std::string Banner = "Big Int Greatest Common Divisor" + LineEnd;
inline const std::string First = "Input the first  number... ";
inline const std::string Second = "Input the second number... ";
inline const std::string Empty = EmptyMessage + LineEnd;
inline const std::string SignOnly = SignOnlyMessage + LineEnd;
inline const std::string BadGroup = BadGroupMessage + LineEnd;

inline std::string Dialogue(const std::string& Warn1, const std::string& Warn2,
                            const std::string& Result) {
  return Banner + First + Warn1 + Second + Warn2 + Result;
}

}  // namespace TestSupport::Console
