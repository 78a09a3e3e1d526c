// C++ operators on BigInt: + - * / % (/ and % truncate toward zero, as
// Divide and the built-in operators do, so a % b takes a's sign), unary -,
// the compound assignments, ++ and --, and << and >> by a bit count (>>
// rounds toward minus infinity, so -1 >> 1 is -1).
//
// Nothing here calls a hook. A result larger than the library holds (32767
// words) throws std::overflow_error, a zero divisor std::domain_error, and a
// negative shift count std::domain_error; the target of a compound
// assignment is then left as it was. Operands mixed with built-in integers
// (a + 1, 1 < a) go through BigInt's constructors from them.
//
// A binary operator's result is a number of its own: r = a + b costs what
// Add into a new target costs (a record and an array, and the release of
// r's old ones). The compound assignments (r += b) and the procedures
// (Add(r, a, b)) write into r's own array when r holds its record alone and
// the array has room, as a loop over the same targets wants.
#pragma once

#include <concepts>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "bigarith/api.h"
#include "bigarith/bigarith.h"

namespace BigArith {

BIGARITH_API BigInt operator+(const BigInt& A, const BigInt& B);
BIGARITH_API BigInt operator-(const BigInt& A, const BigInt& B);
BIGARITH_API BigInt operator*(const BigInt& A, const BigInt& B);
BIGARITH_API BigInt operator/(const BigInt& A, const BigInt& B);
BIGARITH_API BigInt operator%(const BigInt& A, const BigInt& B);
BIGARITH_API BigInt operator-(const BigInt& A);
// The same on a temporary operand (a + b + c, -(a + b), std::move(a) + b):
// the result is computed into the temporary, in its own array when it holds
// its record alone and the array has room, and handed on. A moved operand is
// left holding zero (or, after an exception, its value).
BIGARITH_API BigInt operator+(BigInt&& A, const BigInt& B);
BIGARITH_API BigInt operator+(const BigInt& A, BigInt&& B);
BIGARITH_API BigInt operator+(BigInt&& A, BigInt&& B);
BIGARITH_API BigInt operator-(BigInt&& A, const BigInt& B);
BIGARITH_API BigInt operator-(const BigInt& A, BigInt&& B);
BIGARITH_API BigInt operator-(BigInt&& A, BigInt&& B);
BIGARITH_API BigInt operator-(BigInt&& A);
inline const BigInt& operator+(const BigInt& A) {
  return A;
}

BIGARITH_API BigInt& operator+=(BigInt& A, const BigInt& B);
BIGARITH_API BigInt& operator-=(BigInt& A, const BigInt& B);
BIGARITH_API BigInt& operator*=(BigInt& A, const BigInt& B);
BIGARITH_API BigInt& operator/=(BigInt& A, const BigInt& B);
BIGARITH_API BigInt& operator%=(BigInt& A, const BigInt& B);

BIGARITH_API BigInt& operator++(BigInt& A);
BIGARITH_API BigInt& operator--(BigInt& A);
inline BigInt operator++(BigInt& A, int) {
  BigInt Old = A;
  ++A;
  return Old;
}
inline BigInt operator--(BigInt& A, int) {
  BigInt Old = A;
  --A;
  return Old;
}

// Shifts by an unsigned bit count.
BIGARITH_API BigInt operator<<(const BigInt& A, std::size_t Bits);
BIGARITH_API BigInt operator>>(const BigInt& A, std::size_t Bits);
BIGARITH_API BigInt& operator<<=(BigInt& A, std::size_t Bits);
BIGARITH_API BigInt& operator>>=(BigInt& A, std::size_t Bits);

namespace Detail {
// The count of a shift by any built-in integer; throws for a negative one.
template <std::integral T>
std::size_t ShiftCount(T Bits) {
  if constexpr (std::is_signed_v<T>) {
    if (Bits < 0) throw std::domain_error("BigInt shift by a negative count");
  }
  if constexpr (std::numeric_limits<T>::max() > std::numeric_limits<std::size_t>::max()) {
    if (Bits > static_cast<T>(std::numeric_limits<std::size_t>::max()))
      return std::numeric_limits<std::size_t>::max();
  }
  return static_cast<std::size_t>(Bits);
}
}  // namespace Detail

// Shifts by a count of any other built-in integer type (a << 3).
template <std::integral T>
requires(!std::same_as<T, std::size_t> && !std::same_as<T, bool>) BigInt operator<<(const BigInt& A,
                                                                                    T Bits) {
  return A << Detail::ShiftCount(Bits);
}
template <std::integral T>
requires(!std::same_as<T, std::size_t> && !std::same_as<T, bool>) BigInt operator>>(const BigInt& A,
                                                                                    T Bits) {
  return A >> Detail::ShiftCount(Bits);
}
template <std::integral T>
requires(!std::same_as<T, std::size_t> && !std::same_as<T, bool>) BigInt& operator<<=(BigInt& A,
                                                                                      T Bits) {
  return A <<= Detail::ShiftCount(Bits);
}
template <std::integral T>
requires(!std::same_as<T, std::size_t> && !std::same_as<T, bool>) BigInt& operator>>=(BigInt& A,
                                                                                      T Bits) {
  return A >>= Detail::ShiftCount(Bits);
}

}  // namespace BigArith
