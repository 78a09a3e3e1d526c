// Internal: products modulo B^w - 1 (B = 2^64), the "wrapped" product, for
// divisions whose remainder is known to be short: it costs about half of
// the whole product when w is even, by splitting B^w - 1 into
// (B^(w/2) - 1) * (B^(w/2) + 1) and joining the two residues.
#pragma once

#include <cstddef>

#include "bigarith/limbs.h"
#include "bigarith/limbs/arena.h"

namespace BigArith::Detail {

using Limbs::Limb;

// The least length of at least n limbs that halves down to between 32 and
// 63 limbs (n itself below 64), so that the product splits all the way.
std::size_t WrapLength(std::size_t n);

// r[0..w-1] := a mod (B^w - 1) for a[0..an-1] (an may be 0), w >= 1. The
// result may be B^w - 1 itself for zero.
void FoldWrap(Limb* r, const Limb* a, std::size_t an, std::size_t w);

// r[0..w-1] := a * b mod (B^w - 1), 1 <= an, bn <= w, r distinct from a
// and b; as FoldWrap, zero may come as B^w - 1.
void MulWrap(Limb* r, const Limb* a, std::size_t an, const Limb* b, std::size_t bn, std::size_t w,
             Arena arena);
std::size_t MulWrapScratch(std::size_t w);
// At least MulWrapScratch(v) for every v up to w (MulWrapScratch itself
// is not monotone: an odd length folds a whole product). Checked for every
// w up to 40000 limbs, beyond the longest number a record holds.
std::size_t MulWrapRoom(std::size_t w);

}  // namespace BigArith::Detail
