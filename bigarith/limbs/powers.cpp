// Powers of the decimal chunk, reciprocals by Newton's iteration and
// division through a reciprocal (Barrett's method), for the
// divide-and-conquer conversions.
#include "bigarith/limbs/powers.h"

#include <algorithm>
#include <cstring>

#include "bigarith/limbs.h"
#include "bigarith/limbs/wrapmul.h"

namespace BigArith::Detail {

using namespace Limbs;

namespace {

// Below this many limbs a reciprocal comes from long division.
constexpr std::size_t ReciprocalThreshold = 32;

// From this many limbs of a divisor (its zero limbs left out) a long
// quotient's product with it is taken modulo B^w - 1.
constexpr std::size_t WrapFrom = 64;

}  // namespace

void BuildPowers(PowerTable& t, unsigned levels, Arena& arena) {
  assert(levels >= 1 && levels <= MaxPowerLevels);
  Limb* p = arena.Take(1);
  p[0] = DecimalChunk;
  t.Digits[0] = p;
  t.Len[0] = 1;
  t.Zeros[0] = 0;
  for (unsigned k = 1; k < levels; ++k) {
    const std::size_t n = t.Len[k - 1];
    Limb* sq = arena.Take(2 * n);
    Arena work = arena;
    Sqr(sq, t.Digits[k - 1], n, work.Take(SqrScratch(n)));
    // The square of an odd-free part may end in a zero limb or not.
    std::size_t low = 0;
    while (sq[low] == 0)
      ++low;
    t.Digits[k] = sq + low;
    t.Len[k] = 2 * n - low - (sq[2 * n - 1] == 0 ? 1 : 0);
    t.Zeros[k] = 2 * t.Zeros[k - 1] + low;
  }
  t.Levels = levels;
}

std::size_t PowersScratch(unsigned levels) {
  // Level k has at most 2^k limbs of digits (10^16 is below 2^64), and its
  // square's working space is needed only while it is computed.
  std::size_t limbs = 1, most = 0;
  for (unsigned k = 1; k < levels; ++k) {
    const std::size_t n = std::size_t{1} << (k - 1);
    limbs += 2 * n;
    most = std::max(most, SqrScratch(n));
  }
  return limbs + most;
}

// With h = n / 2 + 1 top limbs of d, xh near B^(2h) / dh by recursion, and
// x0 = xh * B^(n-h): the error e = B^(2n) - x0 * d is below 4 * B^(2n-h) in
// size, and one Newton step x1 = x0 + x0 * e / B^(2n), with e cut to its
// limbs from n - h on, leaves x1 within a few units of the reciprocal (the
// step squares the relative error, below B^-h, and the cuts lose units).
void Reciprocal(Limb* x, const Limb* d, std::size_t n, Arena arena) {
  assert(n >= 1 && d[n - 1] >> 63 == 1);
  if (n < ReciprocalThreshold) {
    Limb* u = arena.Take(2 * n + 2);
    std::fill(u, u + 2 * n, Limb{0});
    u[2 * n] = 1;
    Limb* q = arena.Take(n + 2);
    DivRem(q, u, 2 * n + 1, d, n);
    std::memcpy(x, q, (n + 1) * sizeof(Limb));
    return;
  }
  const std::size_t h = n / 2 + 1;
  Limb* xh = arena.Take(h + 1);
  Reciprocal(xh, d + (n - h), h, arena);
  const std::size_t xhn = Normalized(xh, h + 1);

  // t := xh * d, so that x0 * d = t * B^(n-h), and e' = e / B^(n-h) =
  // B^(n+h) - t, below 4 * B^n in size: both modulo B^w - 1 only, w at least
  // n + 2, where e' is told by its residue, its sign in the top bit (and
  // below zero, B^w - 1 - v is v's complement).
  const std::size_t w = WrapLength(n + 2);
  Limb* t = arena.Take(w);
  MulWrap(t, xh, xhn, d, n, w, arena);
  Limb* e = arena.Take(w);
  std::fill(e, e + w, Limb{0});
  e[(n + h) % w] = 1;
  if (SubN(e, e, t, w) != 0) Sub1(e, e, w, 1);
  const bool negative = e[w - 1] >> 63 != 0;
  if (negative) {
    for (std::size_t i = 0; i < w; ++i)
      e[i] = ~e[i];
  }
  const std::size_t en = Normalized(e, w);
  assert(en <= n + 1);

  // x1 := x0 +- floor(xh * e' / B^(2h)), with e' = e / B^(n-h) as computed,
  // its low h - 2 limbs left out: below B^(2h-1) in the product, they would
  // add less than one unit.
  std::fill(x, x + (n - h), Limb{0});
  std::memcpy(x + (n - h), xh, (h + 1) * sizeof(Limb));
  const std::size_t cut = h - 2;
  if (en > cut) {
    Limb* c = arena.Take(xhn + en - cut);
    MulAny(c, xh, xhn, e + cut, en - cut, arena);
    if (xhn + en > 2 * h) {
      const std::size_t cn = Normalized(c + (2 * h - cut), xhn + en - 2 * h);
      if (cn != 0) {
        if (negative) {
          Sub(x, x, n + 1, c + (2 * h - cut), cn);
          Sub1(x, x, n + 1, 1);
        } else {
          Add(x, x, n + 1, c + (2 * h - cut), cn);
        }
      }
    }
  }
}

std::size_t ReciprocalScratch(std::size_t n) {
  if (n < ReciprocalThreshold) return 3 * n + 4;
  const std::size_t h = n / 2 + 1, w = WrapLength(n + 2);
  // xh, t, e and c in turn, each product's space above them.
  const std::size_t t = (h + 1) + w, e = t + w, c = e + (n + 2 * h + 2);
  return std::max({h + 1 + ReciprocalScratch(h), t + MulWrapScratch(w), c + MulRoom(n + h + 1)});
}

// q0 = floor(floor(A / B^(N-1)) * Inv / B^(N+1)) for A = a * 2^Shift is
// within a few units of the quotient (2 below it at most, were Inv exact,
// and 2 more for Inv's low limbs left out when the quotient is short);
// the remainder's loops make up the difference. The product q0 * D skips the
// divisor's zero limbs.
std::size_t DivByReciprocal(Limb* q, Limb* a, std::size_t an, const Divisor& d, Arena arena) {
  const std::size_t n = d.N;
  assert(an <= 2 * n);
  if (an < n) return 0;
  Limb* u = arena.Take(an + 1);
  if (d.Shift != 0) {
    u[an] = LShift(u, a, an, d.Shift);
  } else {
    std::memcpy(u, a, an * sizeof(Limb));
    u[an] = 0;
  }
  const std::size_t un = an + 1;
  const Limb* u1 = u + (n - 1);
  const std::size_t u1n = Normalized(u1, un - (n - 1));
  assert(u1n <= n + 1);  // a below d * B^N
  const std::size_t qroom = an - n + 1;
  std::fill(q, q + qroom, Limb{0});
  std::size_t qn = 0;
  if (u1n != 0) {
    // Of Inv only the top u1n limbs: the ones left out add less than u1 /
    // B^u1n, below one unit, to the product over B^(N+1).
    const std::size_t drop = n + 1 - u1n;
    Limb* p = arena.Take(2 * u1n);
    MulAny(p, u1, u1n, d.Inv + drop, u1n, arena);
    qn = Normalized(p + u1n, u1n);
    assert(qn <= qroom);
    std::memcpy(q, p + u1n, qn * sizeof(Limb));
  }
  // u := u - q0 * D * B^Zeros, all in its low n + 1 limbs (the rest cancels).
  // With the reciprocal a few units off, q0 may be above the quotient too:
  // then u went below zero, and D goes back until it is not. For a long
  // quotient the product is taken modulo B^w - 1 only, w at least Len + 2:
  // what is left above the zero limbs, u' - q0 * D, is below B^(Len+1) in
  // size, so its residue tells it, its sign in the top bit.
  if (qn != 0 && d.Len >= WrapFrom && 2 * qn >= d.Len) {
    const std::size_t w = WrapLength(d.Len + 2);
    Limb* qf = arena.Take(w);
    Limb* v = arena.Take(w);
    Limb* pw = arena.Take(w);
    FoldWrap(qf, q, qn, w);
    MulWrap(pw, qf, w, d.D, d.Len, w, arena);
    FoldWrap(v, u + d.Zeros, un - d.Zeros, w);
    if (SubN(v, v, pw, w) != 0) Sub1(v, v, w, 1);
    // v is r' or, below zero, B^w - 1 + r', whose two's complement in w
    // limbs is v + 1 - B^w. (Zero comes as zero: v has all its bits set
    // only if the product's residue is zero in all limbs, which that of two
    // non-zero numbers is not.)
    if (v[w - 1] >> 63 != 0) {
      [[maybe_unused]] const Limb carry = Add1(v, v, w, 1);
      assert(carry == 0);
      do {
        Sub1(q, q, qroom, 1);
      } while (Add(v, v, w, d.D, d.Len) == 0);
    }
    assert(Normalized(v + d.Len + 1, w - d.Len - 1) == 0);
    std::memcpy(u + d.Zeros, v, (d.Len + 1) * sizeof(Limb));
    std::fill(u + n + 1, u + un, Limb{0});
  } else if (qn != 0) {
    Limb* p = arena.Take(qn + d.Len);
    MulAny(p, q, qn, d.D, d.Len, arena);
    const std::size_t pn = Normalized(p, qn + d.Len);
    assert(pn <= un - d.Zeros);
    if (Sub(u + d.Zeros, u + d.Zeros, un - d.Zeros, p, pn) != 0) {
      do {
        Sub1(q, q, qroom, 1);
      } while (Add(u + d.Zeros, u + d.Zeros, un - d.Zeros, d.D, d.Len) == 0);
    }
  }
  // While u >= D * B^Zeros: u -= D * B^Zeros, q += 1.
  for (;;) {
    if (Normalized(u + n, un - n) == 0 && Cmp(u + d.Zeros, d.D, d.Len) < 0) break;
    Sub(u + d.Zeros, u + d.Zeros, un - d.Zeros, d.D, d.Len);
    Add1(q, q, qroom, 1);
  }
  if (d.Shift != 0) RShift(u, u, n, d.Shift);
  std::memcpy(a, u, n * sizeof(Limb));
  std::fill(a + n, a + an, Limb{0});
  return Normalized(q, qroom);
}

std::size_t DivByReciprocalScratch(std::size_t n) {
  // an is below 2n: u, then the larger of the two products with its space,
  // or the wrapped product's three residues and its space (the divisor's
  // length, its zero limbs left out, may be any up to n).
  const std::size_t w = WrapLength(n + 2);
  return (2 * n + 1) + (3 * n + 1) + std::max(3 * n + MulRoom(2 * n), 3 * w + MulWrapRoom(w));
}

// The first block is the top an - c * N limbs (N to 2N - 1 of them, so
// below d * B^N), each later one the last remainder and N more limbs.
std::size_t DivLongByReciprocal(Limb* q, Limb* a, std::size_t an, const Divisor& d, Arena arena) {
  const std::size_t n = d.N;
  assert(an >= n);
  if (an < 2 * n) return DivByReciprocal(q, a, an, d, arena);
  const std::size_t c = (an - n) / n;
  std::size_t at = c * n;
  const std::size_t qn = DivByReciprocal(q + at, a + at, an - at, d, arena);
  std::fill(q, q + at, Limb{0});
  Limb* part = arena.Take(n + 1);
  while (at != 0) {
    at -= n;
    DivByReciprocal(part, a + at, 2 * n, d, arena);
    assert(part[n] == 0);
    std::memcpy(q + at, part, n * sizeof(Limb));
  }
  return qn != 0 ? c * n + qn : Normalized(q, c * n);
}

std::size_t DivLongByReciprocalScratch(std::size_t n) {
  return n + 1 + DivByReciprocalScratch(n);
}

}  // namespace BigArith::Detail
