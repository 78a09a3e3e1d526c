// Internal: working space for the layer's recursive kernels (the text
// conversions, the half-gcd), carved from one block the caller provides, and
// the product that takes its own from it.
#pragma once

#include <cassert>
#include <cstddef>

#include "bigarith/limbs.h"

namespace BigArith::Detail {

// Working space handed out from the front of a block. Passed by value, so
// that what a call takes is given back when it returns.
struct Arena {
  Limbs::Limb* At;
  Limbs::Limb* End;
  Limbs::Limb* Take(std::size_t n) {
    assert(n <= static_cast<std::size_t>(End - At));
    Limbs::Limb* p = At;
    At += n;
    return p;
  }
};

// Working space for any product of operands of at most m limbs each, with
// room to spare.
inline std::size_t MulRoom(std::size_t m) {
  return Limbs::MulScratch(m, m) + 2 * m + 16;
}

// r := a * b for operands in either order (both lengths at least 1), the
// product's working space taken from arena for the call only.
inline void MulAny(Limbs::Limb* r, const Limbs::Limb* a, std::size_t an, const Limbs::Limb* b,
                   std::size_t bn, Arena arena) {
  if (an >= bn)
    Limbs::Mul(r, a, an, b, bn, arena.Take(Limbs::MulScratch(an, bn)));
  else
    Limbs::Mul(r, b, bn, a, an, arena.Take(Limbs::MulScratch(bn, an)));
}

}  // namespace BigArith::Detail
