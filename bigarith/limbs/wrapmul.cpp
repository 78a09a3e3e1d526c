// The product modulo B^w - 1: for even w the residues modulo B^h - 1 (by
// recursion, h = w / 2) and modulo B^h + 1 (one product of h + 1 limbs)
// are joined by z = y + (B^h + 1) * ((x - y) / 2 mod (B^h - 1)); for odd or
// short w, the whole product folded.
#include "bigarith/limbs/wrapmul.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace BigArith::Detail {

using namespace Limbs;

namespace {

// Below this many limbs the whole product is folded.
constexpr std::size_t WrapSplitFrom = 64;

// r[0..h] := a mod (B^h + 1), between 0 and B^h, for a[0..an-1] with
// an <= 2h + 1 and a's limbs from h on at most B^h: the low h limbs less
// the high ones, B^h + 1 added on a borrow.
void FoldPlus(Limb* r, const Limb* a, std::size_t an, std::size_t h) {
  const std::size_t lo = std::min(an, h);
  std::memcpy(r, a, lo * sizeof(Limb));
  std::fill(r + lo, r + h + 1, Limb{0});
  if (an > h && Sub(r, r, h + 1, a + h, an - h) != 0) {
    // r holds a0 - a1 + B^(h+1); adding B^h + 1 leaves the value, below B^h
    // + 1 and above 0, with the carry out of the top dropped.
    Add1(r, r, h + 1, 1);
    r[h] += 1;
  }
}

// r[0..h-1] := x - y mod (B^h - 1) for x, y of h limbs, the borrow taken
// back in at the bottom (it cannot borrow twice: x - y + B^h is at least 1).
void SubWrap(Limb* r, const Limb* x, const Limb* y, std::size_t h) {
  if (SubN(r, x, y, h) != 0) Sub1(r, r, h, 1);
}

}  // namespace

std::size_t WrapLength(std::size_t n) {
  unsigned j = 0;
  while ((n >> j) >= WrapSplitFrom)
    ++j;
  const std::size_t step = std::size_t{1} << j;
  return (n + step - 1) / step * step;
}

void FoldWrap(Limb* r, const Limb* a, std::size_t an, std::size_t w) {
  const std::size_t lo = std::min(an, w);
  std::memcpy(r, a, lo * sizeof(Limb));
  std::fill(r + lo, r + w, Limb{0});
  // Each block of w limbs adds in, its carry out at the bottom again (which
  // cannot carry twice: the sum is below 2 * B^w - 1).
  for (std::size_t at = w; at < an; at += w) {
    const std::size_t len = std::min(w, an - at);
    if (Add(r, r, w, a + at, len) != 0) Add1(r, r, w, 1);
  }
}

void MulWrap(Limb* r, const Limb* a, std::size_t an, const Limb* b, std::size_t bn, std::size_t w,
             Arena arena) {
  assert(an >= 1 && bn >= 1 && an <= w && bn <= w);
  if (w % 2 != 0 || w < WrapSplitFrom) {
    Limb* p = arena.Take(an + bn);
    MulAny(p, a, an, b, bn, arena);
    FoldWrap(r, p, an + bn, w);
    return;
  }
  const std::size_t h = w / 2;
  // x := a * b mod (B^h - 1), into r's high half for now.
  Limb* af = arena.Take(h);
  Limb* bf = arena.Take(h);
  FoldWrap(af, a, an, h);
  FoldWrap(bf, b, bn, h);
  Limb* x = arena.Take(h);
  MulWrap(x, af, h, bf, h, h, arena);
  // y := a * b mod (B^h + 1), from the product of the residues (each at
  // most B^h, so the product fits 2h + 1 limbs).
  Limb* am = arena.Take(h + 1);
  Limb* bm = arena.Take(h + 1);
  FoldPlus(am, a, an, h);
  FoldPlus(bm, b, bn, h);
  Limb* p = arena.Take(2 * h + 2);
  MulAny(p, am, h + 1, bm, h + 1, arena);
  Limb* y = arena.Take(h + 1);
  FoldPlus(y, p, 2 * h + 1, h);
  // t := (x - y) / 2 mod (B^h - 1), y taken as its low h limbs plus its top
  // limb (B^h is 1 there); halving modulo 2^(64h) - 1 rotates right by a bit.
  // When y is B^h, t is x, which is not zero in all limbs (a residue of a
  // non-zero number never is, and a and b are not zero then), so taking
  // the top limb off does not borrow.
  Limb* t = r;
  SubWrap(t, x, y, h);
  if (y[h] != 0) {
    [[maybe_unused]] const Limb borrow = Sub1(t, t, h, 1);
    assert(borrow == 0);
  }
  const Limb low = t[0] & 1;
  RShift(t, t, h, 1);
  t[h - 1] |= low << 63;
  // r := t * B^h + t + y, below B^(2h) - 1: t is at most B^h - 2 unless
  // y is zero (t has all its bits set only from x = B^h - 1 and y = 0).
  std::memcpy(r + h, t, h * sizeof(Limb));
  [[maybe_unused]] const Limb carry = Add(r, r, w, y, h + 1);
  assert(carry == 0);
}

std::size_t MulWrapScratch(std::size_t w) {
  if (w % 2 != 0 || w < WrapSplitFrom) return 2 * w + MulScratch(w, w) + 16;
  const std::size_t h = w / 2;
  return 3 * h + std::max(MulWrapScratch(h),
                          2 * (h + 1) + (2 * h + 2) + (h + 1) + MulScratch(h + 1, h + 1) + 16);
}

std::size_t MulWrapRoom(std::size_t w) {
  return 8 * w + MulScratch(2 * w, 2 * w) + 64;
}

}  // namespace BigArith::Detail
