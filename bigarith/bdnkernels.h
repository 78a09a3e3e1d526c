// Conversion between binary magnitudes (base-65536 words) and BDN arrays
// (base-10000 digits, least significant first). Raw arrays with explicit
// lengths; nothing is allocated, and nothing knows of signs or objects.
//
// Buffer bounds, by which callers size their arrays:
//   n words give at most 2n base-10000 digits (65536 < 10000^2);
//   n base-10000 digits need at most n words (10000 < 65536).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bigarith/wordarray.h"

namespace BigArith {

// Converts the n-word magnitude a (top word non-zero, or n = 0) into
// base-10000 digits in b, by repeated short division by 10000. Returns the
// number of digits written, never with a leading zero digit (0 when n is 0).
// a is destroyed: it is left all zero. b needs room for 2n digits.
std::uint16_t _DoBigInt2Bdn(PWordArray a, PWordArray b, std::uint16_t n);

// Converts n base-10000 digits in a (each 0..9999, leading zeros allowed, n
// may be 0) into a magnitude in b by Horner's rule. Returns the word count m,
// with b[m-1] non-zero; returns 0 and leaves b untouched when every digit is
// zero. a is not changed. b needs room for n words.
std::uint16_t _DoBdn2BigInt(PWordArray a, PWordArray b, std::uint16_t n);

namespace Detail {

// Decimal digits (leading zeros allowed) straight to 64-bit limbs
// (Limbs::FromDecimal). l needs room for
// Digits.size() / 19 + 1 limbs; count receives the limb count, without
// leading zero limbs (0 for a value of zero). False, with l and count of no
// use, when a character is not a decimal digit.
bool DecimalToLimbs(std::string_view Digits, std::uint64_t* l, std::size_t& count);

}  // namespace Detail

}  // namespace BigArith
