// The half-gcd: from the top half of two n-limb numbers, recursively, the
// matrix of the first steps of Euclid's algorithm on the whole numbers, as
// many as keep both numbers at least B^s (B = 2^64, s = n / 2 + 1). Its
// entries are below B^(n - s), half the length of the numbers, so that
// applying it to the whole numbers is a few products of the multiplication.
//
// Why the top half is enough: let a = A B^p + a0 and b = C B^p + c0 with
// a0, c0 < B^p, and (A, C) = M (A', C') with A', C' >= B^t for the half-gcd
// of (A, C) on k limbs (t = k / 2 + 1, so k <= 2t - 1). As A and C are below
// B^k and the entries are not negative, every entry is below B^(k - t) <=
// B^(t - 1). Then M^-1 (a, b) = (A' B^p + d, C' B^p + e), where |d| and
// |e| are below B^(t - 1) B^p: both numbers stay above (B^t - B^(t - 1))
// B^p >= B^(t - 1 + p), not negative, and M reduces the whole pair.
// The recursion takes the top half (p = s) and then, on what is left, the
// top part that lands at B^s (p = 2s - n' + 1 for a pair of n' limbs).
//
// The steps between are Lehmer steps on the top 64 bits where these show
// that both results stay at least B^s, and one quotient by long division
// otherwise. That quotient is cut short by one where the full one would
// take the remainder below B^s, so the pairs met are not all pairs of
// Euclid's sequence; every matrix is unimodular and every number met is at
// least B^s, so the gcd is the same throughout.
#include "bigarith/limbs/hgcd.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <utility>

#include "bigarith/limbs/arena.h"
#include "bigarith/limbs/gcd.h"
#include "bigarith/wordloops.h"
#include "platform/heap.h"

namespace BigArith::Detail {

namespace {

using Limbs::Normalized;
__extension__ typedef __int128 Int128;

// r := a * b for any lengths, operands not normalised (either may be 0);
// r has room for an + bn limbs. Returns the product's length.
std::size_t Product(Limb* r, const Limb* a, std::size_t an, const Limb* b, std::size_t bn,
                    Arena arena) {
  an = Normalized(a, an);
  bn = Normalized(b, bn);
  if (an == 0 || bn == 0) return 0;
  if (an < bn) {
    std::swap(a, b);
    std::swap(an, bn);
  }
  if (bn == 1) {
    r[an] = Limbs::Mul1(r, a, an, b[0]);
  } else {
    Limbs::Mul(r, a, an, b, bn, arena.Take(Limbs::MulScratch(an, bn)));
  }
  return Normalized(r, an + bn);
}

// r := |x - y| (lengths normalised), rn its length; true when x < y. r may
// be x or y and has room for max(xn, yn) limbs.
bool Difference(Limb* r, std::size_t& rn, const Limb* x, std::size_t xn, const Limb* y,
                std::size_t yn) {
  const bool below = xn < yn || (xn == yn && Limbs::Cmp(x, y, xn) < 0);
  if (below) {
    std::swap(x, y);
    std::swap(xn, yn);
  }
  if (xn != 0) Limbs::Sub(r, x, xn, y, yn);
  rn = Normalized(r, xn);
  return below;
}

// x[0..n-1] += d or -= d (negative), the result known to be non-negative
// and below B^room (room >= n >= dn); returns its length.
std::size_t AddSigned(Limb* x, std::size_t n, [[maybe_unused]] std::size_t room, const Limb* d,
                      std::size_t dn, bool negative) {
  assert(dn <= n && n <= room);
  if (dn != 0) {
    if (negative) {
      [[maybe_unused]] const Limb borrow = Limbs::Sub(x, x, n, d, dn);
      assert(borrow == 0);
    } else if (Limbs::Add(x, x, n, d, dn) != 0) {
      assert(n < room);
      x[n++] = 1;
    }
  }
  return Normalized(x, n);
}

void SetIdentity(HalfGcdMatrix& m) {
  for (Limb* e : {m.E[0][0], m.E[0][1], m.E[1][0], m.E[1][1]})
    std::fill(e, e + m.Cap, Limb{0});
  m.E[0][0][0] = m.E[1][1][0] = 1;
  m.Len = 1;
  m.Negative = false;
}

HalfGcdMatrix TakeMatrix(Arena& arena, std::size_t cap) {
  HalfGcdMatrix m;
  for (auto& row : m.E)
    for (Limb*& e : row)
      e = arena.Take(cap);
  m.Cap = cap;
  m.Len = 0;
  m.Negative = false;
  return m;
}

void Relength(HalfGcdMatrix& m, std::size_t n) {
  std::size_t len = 1;
  for (const auto& row : m.E)
    for (const Limb* e : row)
      len = std::max(len, Normalized(e, n));
  m.Len = len;
}

// Lehmer's matrix as a step of ours: (big, small) = N (big', small') with
// N = [[v1, v0], [u1, u0]], determinant -1 for an odd number of quotients.
// The columns of big and small go to v1 cb + u1 cs and v0 cb + u0 cs.
void TakeLehmerColumns(HalfGcdMatrix& m, unsigned cb, unsigned cs, const Limbs::LehmerMatrix& l,
                       bool odd) {
  // Entries below 2^32: two products and a carry fit 128 bits.
  assert(std::max({l.u0, l.v0, l.u1, l.v1}) >> 32 == 0);
  const std::size_t n = m.Len;
  assert(n < m.Cap);
  for (unsigned i = 0; i < 2; ++i) {
    Limb* b = m.E[i][cb];
    Limb* s = m.E[i][cs];
    Limbs::CombineColumns(b, s, n, l.v1, l.u1, l.v0, l.u0);
    if (b[n] != 0 || s[n] != 0) m.Len = n + 1;
  }
  m.Negative ^= odd;
}

// The column of small += q times the column of big.
void TakeQuotientColumns(HalfGcdMatrix& m, unsigned cb, unsigned cs, const Limb* q, std::size_t qn,
                         Arena arena) {
  const std::size_t n = m.Len;
  Limb* t = arena.Take(n + qn);
  std::size_t most = n;
  for (unsigned i = 0; i < 2; ++i) {
    Limb* s = m.E[i][cs];
    const std::size_t tn = Product(t, m.E[i][cb], n, q, qn, arena);
    const std::size_t len = std::max(n, tn);
    assert(len < m.Cap);
    if (tn != 0 && Limbs::Add(s, s, len, t, tn) != 0) s[len] = 1;
    most = std::max(most, len + 1);
  }
  Relength(m, most);
}

// m := m * f.
void MultiplyMatrix(HalfGcdMatrix& m, const HalfGcdMatrix& f, Arena arena) {
  const std::size_t room = m.Len + f.Len + 1;
  Limb* p = arena.Take(room);
  Limb* q = arena.Take(room);
  Limb* r[2][2];
  for (auto& row : r)
    for (Limb*& e : row)
      e = arena.Take(room);
  std::size_t most = 1;
  for (unsigned i = 0; i < 2; ++i) {
    for (unsigned j = 0; j < 2; ++j) {
      const std::size_t pn = Product(p, m.E[i][0], m.Len, f.E[0][j], f.Len, arena);
      const std::size_t qn = Product(q, m.E[i][1], m.Len, f.E[1][j], f.Len, arena);
      Limb* e = r[i][j];
      std::fill(e, e + room, Limb{0});
      std::copy(p, p + pn, e);
      if (qn != 0) {
        [[maybe_unused]] const Limb carry = Limbs::Add(e, e, room, q, qn);
        assert(carry == 0);
      }
      most = std::max(most, Normalized(e, room));
    }
  }
  assert(most < m.Cap);
  for (unsigned i = 0; i < 2; ++i) {
    for (unsigned j = 0; j < 2; ++j) {
      std::copy(r[i][j], r[i][j] + most, m.E[i][j]);
      std::fill(m.E[i][j] + most, m.E[i][j] + m.Cap, Limb{0});
    }
  }
  m.Len = most;
  m.Negative ^= f.Negative;
}

// The top parts a[p..] and b[p..] are reduced, r limbs the longer, by m;
// applies m^-1 to the low parts, for the whole numbers in n limbs:
//   a' = A' B^p + det (m11 a0 - m01 b0),  b' = C' B^p + det (m00 b0 - m10 a0).
// Returns the length of the longer.
std::size_t Lift(Limb* a, Limb* b, std::size_t n, std::size_t p, std::size_t r,
                 const HalfGcdMatrix& m, Arena arena) {
  const std::size_t room = p + m.Len;
  Limb* t = arena.Take(room);
  Limb* da = arena.Take(room);
  Limb* db = arena.Take(room);
  std::size_t dan, dbn;
  std::size_t tn = Product(t, b, p, m.E[0][1], m.Len, arena);
  dan = Product(da, a, p, m.E[1][1], m.Len, arena);
  const bool nega = Difference(da, dan, da, dan, t, tn) != m.Negative;
  tn = Product(t, a, p, m.E[1][0], m.Len, arena);
  dbn = Product(db, b, p, m.E[0][0], m.Len, arena);
  const bool negb = Difference(db, dbn, db, dbn, t, tn) != m.Negative;
  std::fill(a, a + p, Limb{0});
  std::fill(b, b + p, Limb{0});
  // The differences are below B^(p + r - 1) (see the top of the file).
  const std::size_t top = std::max(p + r, std::max(dan, dbn));
  const std::size_t an = AddSigned(a, top, n, da, dan, nega);
  const std::size_t bn = AddSigned(b, top, n, db, dbn, negb);
  return std::max(an, bn);
}

// Whether Lehmer's matrix l, worked out on the bits ta >= tb of big and small
// from bit h up, leaves both at least B^s: a result is 2^h times the same
// combination of ta and tb, give or take less than 2^h times the larger
// entry of its row.
bool KeepsAbove(Limb ta, Limb tb, const Limbs::LehmerMatrix& l, bool odd, std::size_t h,
                std::size_t s) {
  const Int128 sign = odd ? -1 : 1;
  const Int128 big = sign * (static_cast<Int128>(l.u0) * ta - static_cast<Int128>(l.v0) * tb);
  const Int128 small = sign * (static_cast<Int128>(l.v1) * tb - static_cast<Int128>(l.u1) * ta);
  const Int128 need = h >= 64 * s ? 1 : static_cast<Int128>(1) << (64 * s - h);
  return big - std::max(l.u0, l.v0) >= need && small - std::max(l.u1, l.v1) >= need;
}

// One step on (a, b), nn limbs the longer, both at least B^s: a Lehmer step
// where its results are sure to stay at least B^s, one quotient otherwise.
// False, with nothing changed, when the difference of the two is below B^s:
// no step keeps both at least B^s.
bool Step(Limb* a, Limb* b, std::size_t& nn, std::size_t s, HalfGcdMatrix* m, Arena arena) {
  const std::size_t an = Normalized(a, nn), bn = Normalized(b, nn);
  assert(an > s && bn > s);
  const bool first = an > bn || (an == bn && Limbs::Cmp(a, b, an) >= 0);
  Limb* big = first ? a : b;
  Limb* small = first ? b : a;
  const std::size_t bign = first ? an : bn, smalln = first ? bn : an;
  const unsigned cb = first ? 0 : 1, cs = 1 - cb;
  if (bign <= smalln + 1) {
    const std::size_t h =
        64 * bign - static_cast<std::size_t>(std::countl_zero(big[bign - 1])) - 64;
    const Limb ta = Limbs::BitsAt(big, bign, h), tb = Limbs::BitsAt(small, smalln, h);
    Limbs::LehmerMatrix l;
    const unsigned k = Limbs::LehmerStep(ta, tb, l);
    const bool odd = k % 2 != 0;
    if (k != 0 && KeepsAbove(ta, tb, l, odd, h, s)) {
      assert(static_cast<Int128>(l.u0) * l.v1 - static_cast<Int128>(l.u1) * l.v0 == (odd ? -1 : 1));
      Limbs::ApplyLehmer(big, small, bign, l, odd);
      if (m != nullptr) TakeLehmerColumns(*m, cb, cs, l, odd);
      nn = std::max(Normalized(big, bign), Normalized(small, bign));
      return true;
    }
  }
  // big - small = q small + r; big = (q + 1) small + r, or q small + (r +
  // small) where r alone would be below B^s.
  Limb* t = arena.Take(bign + 1);
  [[maybe_unused]] const Limb borrow = Limbs::Sub(t, big, bign, small, smalln);
  assert(borrow == 0);
  const std::size_t tn = Normalized(t, bign);
  if (tn <= s) return false;
  Limb* q = arena.Take(bign - smalln + 2);
  std::size_t qn, rn;
  if (tn < smalln) {
    q[0] = 0;
    qn = 1;
    rn = tn;
  } else {
    qn = tn - smalln + 1;
    rn = Limbs::DivRem(q, t, tn, small, smalln);
  }
  if (rn > s) {
    q[qn] = Limbs::Add1(q, q, qn, 1);
    ++qn;
  } else {
    std::fill(t + rn, t + smalln + 1, Limb{0});
    t[smalln] = Limbs::Add(t, small, smalln, t, rn);
    rn = Normalized(t, smalln + 1);
  }
  assert(rn > s && rn <= bign);
  std::copy(t, t + rn, big);
  std::fill(big + rn, big + bign, Limb{0});
  if (m != nullptr) TakeQuotientColumns(*m, cb, cs, q, qn, arena);
  nn = std::max(rn, smalln);
  return true;
}

std::size_t MatrixLimbs(std::size_t n) {
  return 4 * HalfGcdMatrixCap(n / 2 + 1);
}

std::size_t FrameLimbs(std::size_t n) {
  return 8 * n + 32 + MulRoom(n);
}

std::size_t HalfGcdIn(Limb* a, Limb* b, std::size_t n, HalfGcdMatrix* m, Arena arena,
                      std::size_t base) {
  const std::size_t s = n / 2 + 1;
  if (m != nullptr) SetIdentity(*m);
  if (Normalized(a, n) <= s || Normalized(b, n) <= s) return 0;
  std::size_t nn = n;
  bool progress = false;
  if (n >= base) {
    HalfGcdMatrix sub = TakeMatrix(arena, HalfGcdMatrixCap(n / 2 + 1));
    // The top n - s limbs, reduced to about three quarters of n in all.
    HalfGcdMatrix* first = m != nullptr ? m : &sub;
    std::size_t r = HalfGcdIn(a + s, b + s, n - s, first, arena, base);
    if (r != 0) {
      nn = Lift(a, b, n, s, r, *first, arena);
      progress = true;
    }
    while (nn > 3 * n / 4 + 1) {
      if (!Step(a, b, nn, s, m, arena)) return progress ? nn : 0;
      progress = true;
    }
    if (nn > s + 2) {
      // The top 2 (nn - s) - 1 limbs, whose reduction lands at B^s.
      const std::size_t p = 2 * s - nn + 1;
      r = HalfGcdIn(a + p, b + p, nn - p, &sub, arena, base);
      if (r != 0) {
        nn = Lift(a, b, nn, p, r, sub, arena);
        if (m != nullptr) MultiplyMatrix(*m, sub, arena);
        progress = true;
      }
    }
  }
  while (Step(a, b, nn, s, m, arena))
    progress = true;
  return progress ? nn : 0;
}

}  // namespace

std::size_t HalfGcdScratch(std::size_t n) {
  if (n < 4) return FrameLimbs(n);
  return MatrixLimbs(n) + std::max(FrameLimbs(n), HalfGcdScratch(n / 2 + 1));
}

std::size_t HalfGcd(Limb* a, Limb* b, std::size_t n, HalfGcdMatrix* m, Limb* scratch,
                    std::size_t base) {
  assert(base >= 4 && (m == nullptr || m->Cap >= HalfGcdMatrixCap(n)));
  return HalfGcdIn(a, b, n, m, Arena{scratch, scratch + HalfGcdScratch(n)}, base);
}

std::size_t HalfGcdReduce(Limb* x, std::size_t xn, Limb* y, std::size_t yn, std::size_t base) {
  const std::size_t n = std::max(xn, yn);
  if (std::min(xn, yn) <= n / 2 + 1) return 0;
  std::fill(x + xn, x + n, Limb{0});
  std::fill(y + yn, y + n, Limb{0});
  const std::size_t room = HalfGcdScratch(n);
  Limb* scratch = static_cast<Limb*>(Platform::GetMem(room * sizeof(Limb)));
  const std::size_t r = HalfGcd(x, y, n, nullptr, scratch, base);
  Platform::FreeMem(scratch, room * sizeof(Limb));
  return r;
}

}  // namespace BigArith::Detail
