// BigArith's limb layer: kernels on raw arrays of 64-bit limbs, least
// significant limb first, with explicit lengths. No objects, no allocation:
// where a kernel needs working space the caller hands it over, and each
// contract says how much. BigInt's procedures are built on these; so are
// BigGCD and any program that wants the arithmetic without the records.
//
// Conventions, as in every function below:
//  - the result array comes first, then the operands (a, an), (b, bn);
//  - a length may be 0 only where the contract says so;
//  - "r may be a" means exactly the same start (in place); any other overlap
//    between a result and an operand is not allowed;
//  - a returned Limb is the carry, borrow or bits out of the top;
//  - nothing here needs its operands normalised (top limb non-zero) unless the
//    contract says so.
// Contracts are checked with assert in builds without NDEBUG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bigarith/api.h"

namespace BigArith::Limbs {

using Limb = std::uint64_t;

// --- addition and subtraction ---------------------------------------------

// r[0..n-1] := a + b (n limbs each); returns the carry (0 or 1). n may be 0.
// r may be a or b.
BIGARITH_API Limb AddN(Limb* r, const Limb* a, const Limb* b, std::size_t n);
// r[0..an-1] := a + b with an >= bn; returns the carry. r may be a or b.
BIGARITH_API Limb Add(Limb* r, const Limb* a, std::size_t an, const Limb* b, std::size_t bn);
// r[0..n-1] := a + b for a single limb b; returns the carry. r may be a.
BIGARITH_API Limb Add1(Limb* r, const Limb* a, std::size_t n, Limb b);

// r[0..n-1] := a - b; returns the borrow (0 or 1). r may be a or b.
BIGARITH_API Limb SubN(Limb* r, const Limb* a, const Limb* b, std::size_t n);
// r[0..an-1] := a - b with an >= bn; returns the borrow. r may be a or b.
BIGARITH_API Limb Sub(Limb* r, const Limb* a, std::size_t an, const Limb* b, std::size_t bn);
// r[0..n-1] := a - b for a single limb b; returns the borrow. r may be a.
BIGARITH_API Limb Sub1(Limb* r, const Limb* a, std::size_t n, Limb b);

// --- products with one limb ------------------------------------------------

// r[0..n-1] := a * b; returns the high limb. r may be a.
BIGARITH_API Limb Mul1(Limb* r, const Limb* a, std::size_t n, Limb b);
// r[0..n-1] += a * b; returns the carry out of r[n-1]. r and a distinct.
BIGARITH_API Limb AddMul1(Limb* r, const Limb* a, std::size_t n, Limb b);
// r[0..n-1] -= a * b; returns what is to come off r[n] (the product's high
// limb and the borrow together, at most b). r and a distinct.
BIGARITH_API Limb SubMul1(Limb* r, const Limb* a, std::size_t n, Limb b);

// --- comparison and lengths ----------------------------------------------

// -1, 0 or 1 as a[0..n-1] is below, equal to or above b[0..n-1].
BIGARITH_API int Cmp(const Limb* a, const Limb* b, std::size_t n);
// The length of a[0..n-1] without its zero top limbs (0 when all are zero).
BIGARITH_API std::size_t Normalized(const Limb* a, std::size_t n);

// --- shifts ----------------------------------------------------------------

// r[0..n-1] := a shifted left by cnt bits (1 <= cnt <= 63, n >= 1); returns
// the bits shifted out of the top, in the low cnt bits. r may be a.
BIGARITH_API Limb LShift(Limb* r, const Limb* a, std::size_t n, unsigned cnt);
// r[0..n-1] := a shifted right by cnt bits (1 <= cnt <= 63, n >= 1); returns
// the bits shifted out of the bottom, in the high cnt bits. r may be a.
BIGARITH_API Limb RShift(Limb* r, const Limb* a, std::size_t n, unsigned cnt);

// --- multiplication --------------------------------------------------------

// Limbs of working space Mul needs for an an-limb by bn-limb product.
BIGARITH_API std::size_t MulScratch(std::size_t an, std::size_t bn);
// r[0..an+bn-1] := a * b, an >= bn >= 1. r is distinct from a, b and
// scratch; scratch holds MulScratch(an, bn) limbs, left with working values.
// Schoolbook below a measured size, Karatsuba above, Toom-3 above a second
// measured size.
BIGARITH_API void Mul(Limb* r, const Limb* a, std::size_t an, const Limb* b, std::size_t bn,
                      Limb* scratch);
// Limbs of working space Sqr needs for an n-limb square.
BIGARITH_API std::size_t SqrScratch(std::size_t n);
// r[0..2n-1] := a * a, n >= 1; r distinct from a and scratch, which holds
// SqrScratch(n) limbs.
BIGARITH_API void Sqr(Limb* r, const Limb* a, std::size_t n, Limb* scratch);

// --- division --------------------------------------------------------------

// q[0..n-1] := a / d from the top (n >= 1, d != 0); returns the remainder.
// q may be a, or null when only the remainder is wanted.
BIGARITH_API Limb DivRem1(Limb* q, const Limb* a, std::size_t n, Limb d);
// Long division of u (un limbs) by v (vn limbs), Knuth's Algorithm D.
// Requires vn >= 1, un >= vn, v[vn-1] != 0; u has room for un + 1 limbs.
// The remainder is left in u[0..vn-1], its length (without zero top limbs)
// returned; u's other limbs are left with working values. The quotient's
// un - vn + 1 limbs go to q unless q is null. v is not changed; q, u and v
// are distinct.
BIGARITH_API std::size_t DivRem(Limb* q, Limb* u, std::size_t un, const Limb* v, std::size_t vn);

// --- greatest common divisor ---------------------------------------------

// The greatest common divisor of x (xn limbs) and y (yn limbs), both with a
// non-zero top limb, by Euclid's remainder sequence. Both need room for
// max(xn, yn) + 1 limbs and are used up. Returns where the result lies (x or
// y) and sets len to its length. From a measured length on (hundreds of
// limbs) it halves the pair by a half-gcd, with working space of its own
// from the library's heap.
BIGARITH_API Limb* Gcd(Limb* x, std::size_t xn, Limb* y, std::size_t yn, std::size_t& len);
// The same with a cofactor: g = gcd(x, y) (returned, in x or y, len limbs)
// and s with g = s x + t y for some integer t, the cofactor of x in
// Euclid's extended algorithm: |s| (sn limbs, 0 when s is 0) into s and
// whether s < 0 into negative. x and y as for Gcd; s needs room for
// max(xn, yn) + 1 limbs and work for 3 (max(xn, yn) + 1). No half-gcd: the
// cost grows with the square of the length.
BIGARITH_API Limb* GcdExt(Limb* x, std::size_t xn, Limb* y, std::size_t yn, std::size_t& len,
                          Limb* s, std::size_t& sn, bool& negative, Limb* work);
// The greatest common divisor of x and y, of two limbs each (a top limb may
// be zero, neither number), into g[0..1]; returns its length (1 or 2). The
// binary method in registers, for numbers too short for Gcd's set-up to pay.
// g may be x or y.
BIGARITH_API std::size_t Gcd2(Limb* g, const Limb* x, const Limb* y);

// --- text ------------------------------------------------------------------

// 10^16, the base of the decimal chunks below (it fits 54 bits).
inline constexpr Limb DecimalChunk = 10000000000000000u;

// r := the value of the decimal digits (leading zeros allowed, none other than
// '0'..'9'). r needs room for digits.size() / 19 + 1 limbs; count receives
// the limb count without zero top limbs (0 for zero). False, with r and count
// of no use, when a character is not a decimal digit.
BIGARITH_API bool FromDecimal(Limb* r, std::string_view digits, std::size_t& count);
// The base-10^16 digits of a (n limbs, top limb non-zero, or n = 0) into r,
// least significant first; returns their number (0 for n = 0), the top one
// non-zero. a is used up (left zero). r needs room for 20 * n / 16 + 1 limbs.
BIGARITH_API std::size_t ToDecimalChunks(Limb* r, Limb* a, std::size_t n);

// The same two conversions by divide and conquer, for long numbers: the text
// is split in halves and the parts joined by a product with a power of 10^16;
// the limbs are divided by such a power, through its reciprocal, and the
// quotient and the remainder converted in turn. The powers are computed in
// the working space at each call (nothing is kept between calls). Below the
// lengths that follow, where the quadratic kernels above are faster, they are
// those kernels and need no working space.
inline constexpr std::size_t FromDecimalLargeFrom = 1400;    // digits
inline constexpr std::size_t ToDecimalChunksLargeFrom = 64;  // limbs

// Limbs of working space FromDecimalLarge needs for a text of that many digits.
BIGARITH_API std::size_t FromDecimalLargeScratch(std::size_t digits);
// As FromDecimal, r with the same room; scratch holds
// FromDecimalLargeScratch(digits.size()) limbs, left with working values.
BIGARITH_API bool FromDecimalLarge(Limb* r, std::string_view digits, std::size_t& count,
                                   Limb* scratch);
// Limbs of working space ToDecimalChunksLarge needs for an n-limb number.
BIGARITH_API std::size_t ToDecimalChunksLargeScratch(std::size_t n);
// As ToDecimalChunks, r with the same room, a used up; scratch holds
// ToDecimalChunksLargeScratch(n) limbs, left with working values.
BIGARITH_API std::size_t ToDecimalChunksLarge(Limb* r, Limb* a, std::size_t n, Limb* scratch);

}  // namespace BigArith::Limbs
