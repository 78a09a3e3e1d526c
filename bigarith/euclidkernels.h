// Internal: Euclid's remainder sequence on raw arrays of 64-bit limbs (least
// significant first), for the greatest common divisor once its working
// values belong to no caller.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bigarith/api.h"
#include "bigarith/bigarith.h"

namespace BigArith::Detail {

// u := u mod v. u has un limbs (un >= vn) and room for un + 1; v has vn >= 2
// limbs, the top one non-zero, and is not changed. Returns the length of the
// remainder, which is left in u[0..].
std::size_t ModLimbs(std::uint64_t* u, std::size_t un, const std::uint64_t* v, std::size_t vn);

// The last non-zero remainder of Euclid's sequence on x and y (xn, yn limbs,
// top limbs non-zero, yn >= 1); both have room for max(xn, yn) + 1 limbs and
// are used up. Returns where the result lies (x or y) and sets its length.
std::uint64_t* EuclidLimbs(std::uint64_t* x, std::size_t xn, std::uint64_t* y, std::size_t yn,
                           std::size_t& len);

// D := the greatest common divisor of the magnitudes of U and V (V not
// zero), through EuclidLimbs, installed in a new record of exactly its
// length: the record Euclid's loop on Res would end with when every record
// it meets is its own. Exported for libbiggcd; not part of the interface.
BIGARITH_API void GcdOfOwnValues(BigInt& D, const BigInt& U, const BigInt& V);

}  // namespace BigArith::Detail
