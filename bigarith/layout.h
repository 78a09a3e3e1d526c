// Internal: a number laid out as text for streams and std::format: sign,
// base prefix, digits and padding to a width.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "bigarith/bigarith.h"

namespace BigArith::Detail {

struct Layout {
  enum class Padding { Left, Right, Center, AfterPrefix };
  unsigned Base = 10;
  bool Upper = false;          // upper-case digits
  char Plus = 0;               // what a number that is not negative starts with: 0, '+' or ' '
  std::string_view Prefix;     // after the sign, before the digits
  bool PadAfterPrefix = true;  // AfterPrefix pads after the prefix, else before it
  std::size_t Width = 0;
  char Fill = ' ';
  Padding Pad = Padding::Right;
};

// The sign, the prefix and the digits of X, padded with Fill up to Width
// characters: Left puts the padding after the text, Right before it, Center
// half before (rounded down) and half after, AfterPrefix after the sign (and
// after the prefix when PadAfterPrefix).
std::string LayOut(const BigInt& X, const Layout& L);

}  // namespace BigArith::Detail
