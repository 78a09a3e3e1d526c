// The C++ operators: the arithmetic's procedures, with exceptions in place
// of FatalError.
#include "bigarith/operators.h"

#include <utility>

#include "bigarith/arith.h"

namespace BigArith {

namespace {

// Raised when a Try function returns false, which is how TryMul reports a product of more than
// MaxWords words; Mul meets the same false with FatalError.
[[noreturn]] void TooLarge() {
  throw std::overflow_error("BigInt result larger than 32767 words");
}

[[noreturn]] void ByZero() {
  throw std::domain_error("BigInt division by zero");
}

// A result object that holds no record yet: the operation installs the
// first, with no zero record made and let go before it.
BigInt Empty() {
  // Its record pointer is null, so it may serve only as a target until an operation has filled it:
  // TryMul, for one, reads its operands' records without a null test.
  return BigInt(nullptr, BigInt::AdoptShare{});
}

}  // namespace

BigInt operator+(const BigInt& A, const BigInt& B) {
  BigInt R = Empty();
  if (!Detail::TryAdd(R, A, B, false)) TooLarge();
  return R;
}

BigInt operator-(const BigInt& A, const BigInt& B) {
  BigInt R = Empty();
  if (!Detail::TryAdd(R, A, B, true)) TooLarge();
  return R;
}

// For A * A both operands have the same record, which TryMul detects by pointer and squares.
BigInt operator*(const BigInt& A, const BigInt& B) {
  BigInt R = Empty();
  if (!Detail::TryMul(R, A, B)) TooLarge();
  return R;
}

// The null pointer stands for the remainder, which is not wanted here; % passes null for the
// quotient instead.
BigInt operator/(const BigInt& A, const BigInt& B) {
  BigInt Q = Empty();
  if (!Detail::TryDivide(&Q, A, B, nullptr)) ByZero();
  return Q;
}

BigInt operator%(const BigInt& A, const BigInt& B) {
  BigInt R = Empty();
  if (!Detail::TryDivide(nullptr, A, B, &R)) ByZero();
  return R;
}

BigInt operator-(const BigInt& A) {
  BigInt R = Empty();
  Minus(R, A);
  return R;
}

// The expiring operand is the target, so its array can be used again. The result is returned by
// value, since a reference could outlive the temporary.
BigInt operator+(BigInt&& A, const BigInt& B) {
  if (!Detail::TryAdd(A, A, B, false)) TooLarge();
  return std::move(A);
}

BigInt operator+(const BigInt& A, BigInt&& B) {
  if (!Detail::TryAdd(B, A, B, false)) TooLarge();
  return std::move(B);
}

// Without this overload two temporaries would match both forms above equally well. B has a name
// and so is an lvalue here, which selects the form that reuses A.
BigInt operator+(BigInt&& A, BigInt&& B) {
  return std::move(A) + B;
}

BigInt operator-(BigInt&& A, const BigInt& B) {
  if (!Detail::TryAdd(A, A, B, true)) TooLarge();
  return std::move(A);
}

// B is the target but still the number subtracted: the operands keep their order.
BigInt operator-(const BigInt& A, BigInt&& B) {
  if (!Detail::TryAdd(B, A, B, true)) TooLarge();
  return std::move(B);
}

BigInt operator-(BigInt&& A, BigInt&& B) {
  return std::move(A) - B;
}

BigInt operator-(BigInt&& A) {
  Minus(A, A);
  return std::move(A);
}

BigInt& operator+=(BigInt& A, const BigInt& B) {
  if (!Detail::TryAdd(A, A, B, false)) TooLarge();
  return A;
}

BigInt& operator-=(BigInt& A, const BigInt& B) {
  if (!Detail::TryAdd(A, A, B, true)) TooLarge();
  return A;
}

// TryMul has read both operands before it writes A, so A *= A works, and a product that is too
// large throws with A unchanged.
BigInt& operator*=(BigInt& A, const BigInt& B) {
  if (!Detail::TryMul(A, A, B)) TooLarge();
  return A;
}

BigInt& operator/=(BigInt& A, const BigInt& B) {
  if (!Detail::TryDivide(&A, A, B, nullptr)) ByZero();
  return A;
}

BigInt& operator%=(BigInt& A, const BigInt& B) {
  if (!Detail::TryDivide(nullptr, A, B, &A)) ByZero();
  return A;
}

BigInt& operator++(BigInt& A) {
  if (!Detail::TryAdd(A, A, One, false)) TooLarge();
  return A;
}

BigInt& operator--(BigInt& A) {
  if (!Detail::TryAdd(A, A, One, true)) TooLarge();
  return A;
}

BigInt operator<<(const BigInt& A, std::size_t Bits) {
  BigInt R = Empty();
  if (!Detail::TryShiftLeft(R, A, Bits)) TooLarge();
  return R;
}

// Unlike the left shift, this cannot make the number longer, so there is no size failure to test.
BigInt operator>>(const BigInt& A, std::size_t Bits) {
  BigInt R = Empty();
  Detail::ShiftRightInto(R, A, Bits);
  return R;
}

BigInt& operator<<=(BigInt& A, std::size_t Bits) {
  if (!Detail::TryShiftLeft(A, A, Bits)) TooLarge();
  return A;
}

BigInt& operator>>=(BigInt& A, std::size_t Bits) {
  Detail::ShiftRightInto(A, A, Bits);
  return A;
}

}  // namespace BigArith
