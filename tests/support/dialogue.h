// Test helper: the console program's dialogue text, piece by piece.
#pragma once

#include <string>

namespace TestSupport::Text {

inline const std::string Banner = "Big Int Greatest Common Divisor\r\n";
inline const std::string First = "Input the first  number... ";
inline const std::string Second = "Input the second number... ";
inline const std::string Empty = "Empty string. Treating as zero.\r\n";
inline const std::string SignOnly = "Error in string. Treating as zero.\r\n";
inline const std::string BadGroup = "Error has occured in reading a string as a BigInt\r\n";

inline std::string Dialogue(const std::string& Warn1, const std::string& Warn2,
                            const std::string& Result) {
  return Banner + First + Warn1 + Second + Warn2 + Result;
}

}  // namespace TestSupport::Text
