// BigGCD: the greatest common divisor of two BigInts, by Euclid's algorithm.
#pragma once

#include "bigarith/bigarith.h"

namespace BigGCD {

// D := gcd(|A|, |B|), never negative; gcd(0, 0) = 0. A and B are read-only
// views. Values move between the working variables by sharing records, so D
// may end up sharing a record of A or B (for instance gcd(12, 6) shares B's).
BIGARITH_API void BigIntGCD(BigArith::BigInt& D, const BigArith::BigInt& A,
                            const BigArith::BigInt& B);

}  // namespace BigGCD
