// Division kernels on raw word arrays (base 65536, least significant first).
// They allocate nothing and work in place; all arithmetic is on 16-bit words
// with 32-bit intermediates.
#pragma once

#include <cstdint>

#include "bigarith/wordarray.h"

namespace BigArith {

// Divides the n-word magnitude a (n >= 1, a[n-1] != 0) by the word d (d != 0).
// p receives n quotient words; m := n, or n-1 when p[n-1] is 0. Returns the
// remainder. a is not changed; p may be a itself.
std::uint16_t _DoDivideByWord(PWordArray a, PWordArray p, std::uint16_t n, std::uint16_t d,
                              std::uint16_t& m);

// Long division of the m-word dividend u by the n-word divisor v, after
// Knuth's Algorithm D.
// Requires: n >= 2, m >= n, u[m-1] != 0, v[n-1] != 0; u has room for m+1 words
// (word m is working space), q for m-n+1 words; the three arrays are distinct.
// On return: q holds the quotient and l its length (m-n+1, or m-n when the top
// quotient word is 0); u[0..n-1] holds the remainder, whose length is the
// result (0 when it is zero); u[n..m] holds working values; v is left
// multiplied by the scale factor.
std::uint16_t _DoDiv(PWordArray u, PWordArray v, PWordArray q, std::uint16_t m, std::uint16_t n,
                     std::uint16_t& l);

// How many times the add-back step of _DoDiv has run in this process. The
// step is rare; tests use the count to show that they reach it.
std::uint64_t DivAddBackCount();

}  // namespace BigArith
