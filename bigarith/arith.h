// Internal: the arithmetic, for the procedures (which report a failure
// through FatalError) and the C++ operators (which throw). Each computes its
// result from everything it reads of the operands first, so a target may be
// an operand; on a failure it returns false and leaves every target as it
// was, having called no hook.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bigarith/bigarith.h"

namespace BigArith::Detail {

// The message of a result beyond MaxWords words.
inline constexpr char TooLargeMessage[] = "Result too large";

// A := B + C, or B - C when Subtract. False when it would not fit.
bool TryAdd(BigInt& A, const BigInt& B, const BigInt& C, bool Subtract);
bool TryMul(BigInt& A, const BigInt& B, const BigInt& C);
bool TryShiftLeft(BigInt& A, const BigInt& B, std::size_t Bits);
void ShiftRightInto(BigInt& A, const BigInt& B, std::size_t Bits);  // always fits
bool TryPow(BigInt& A, const BigInt& B, std::uint32_t E);

// Quotient into A and remainder into R, either of them null when not
// wanted (not both). False for a zero divisor.
bool TryDivide(BigInt* A, const BigInt& B, const BigInt& C, BigInt* R);

}  // namespace BigArith::Detail
