// BigGCD: the greatest common divisor of two BigInts, by Euclid's algorithm,
// and what is built on it: the least common multiple, the extended gcd and
// the modular inverse.
#pragma once

#include "bigarith/bigarith.h"

namespace BigGCD {

// D := gcd(|A|, |B|), never negative; gcd(0, 0) = 0. A and B are read-only
// views. Values move between the working variables by sharing records, so D
// may end up sharing a record of A or B (for instance gcd(12, 6) shares B's).
BIGARITH_API void BigIntGCD(BigArith::BigInt& D, const BigArith::BigInt& A,
                            const BigArith::BigInt& B);

// L := the least common multiple of |A| and |B|, never negative; 0 when
// either is 0. A result beyond 32767 words calls FatalError with "Result too
// large" and, when a replaced hook returns, leaves L as it was.
BIGARITH_API void Lcm(BigArith::BigInt& L, const BigArith::BigInt& A, const BigArith::BigInt& B);

// G := gcd(|A|, |B|) and S, T with A S + B T = G, normalised as GMP's
// mpz_gcdext documents: |S| < |B| / (2G) and |T| < |A| / (2G), except that
// S = 0 and T = sgn(B) when |A| = |B|; S = sgn(A) when B = 0 or |B| = 2G;
// T = sgn(B) when A = 0 or |A| = 2G; and all three are 0 for A = B = 0.
// G, S and T must be three different objects; any of them may be A or B.
BIGARITH_API void GcdExt(BigArith::BigInt& G, BigArith::BigInt& S, BigArith::BigInt& T,
                         const BigArith::BigInt& A, const BigArith::BigInt& B);

// The inverse of A modulo M: when gcd(A, M) is 1, R := the X with
// 0 <= X < |M| and A X = 1 modulo M (0 when |M| is 1), and the result is
// true. When there is none (the gcd is not 1, or M is 0) the result is false
// and R is left as it was.
[[nodiscard]] BIGARITH_API bool Invert(BigArith::BigInt& R, const BigArith::BigInt& A,
                                       const BigArith::BigInt& M);

}  // namespace BigGCD
