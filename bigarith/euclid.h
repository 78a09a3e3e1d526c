// Internal: the end of Euclid's loop for BigIntGCD, once its working values
// belong to no caller. Exported for libbiggcd; not part of the interface.
#pragma once

#include "bigarith/api.h"
#include "bigarith/bigarith.h"

namespace BigArith::Detail {

// D := the greatest common divisor of the magnitudes of U and V (V not
// zero), by Euclid's remainder sequence on limbs, installed in a new record
// of exactly its length: the record Euclid's loop on Res would end with when
// every record it meets from its next remainder on is its own.
BIGARITH_API void GcdOfOwnValues(BigInt& D, const BigInt& U, const BigInt& V);

}  // namespace BigArith::Detail
