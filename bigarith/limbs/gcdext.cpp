// The extended greatest common divisor on 64-bit limbs: the remainder
// sequence of Gcd (Lehmer steps on the top bits, two a pass where the
// numbers are long enough, one long division where the first quotient is
// out of their reach), with the cofactors of x carried beside it. With the
// sequence's pairs (A_i, A_i+1), A_i = S_i x + T_i y and the sign of S_i is
// (-1)^i, so only the magnitudes are kept, and every step combines them
// with non-negative numbers: a quotient q takes (|S_i|, |S_i+1|) to
// (|S_i+1|, |S_i| + q |S_i+1|), a Lehmer matrix of k quotients to
// (u0 |S_i| + v0 |S_i+1|, u1 |S_i| + v1 |S_i+1|). The half-gcd is not used:
// its pairs are not all Euclid's.
#include <algorithm>
#include <cassert>
#include <utility>

#include "bigarith/limbs.h"
#include "bigarith/limbs/gcd.h"

namespace BigArith::Limbs {

namespace {

// The cofactors of the pair (x, y): c[0] of x, c[1] of x's partner y, each
// of len[] limbs (0 for zero), in arrays of room limbs; odd: the sign of
// c[0] is -1 (the pair is (A_i, A_i+1) with i odd).
struct Cofactors {
  Limb* c[2];
  std::size_t len[2];
  bool odd;

  // A quotient of 0: the pair is swapped.
  void Swap() {
    std::swap(c[0], c[1]);
    std::swap(len[0], len[1]);
    odd = !odd;
  }

  // (c0, c1) := (c1, c0 + q c1) for the qn limbs q.
  void Quotient(const Limb* q, std::size_t qn) {
    Limb* t = c[0];
    std::size_t tn = len[0];
    const std::size_t n = Normalized(q, qn);
    if (n != 0 && len[1] != 0) {
      // t += q c1, a row a limb of q; the sum is a cofactor, below room.
      const std::size_t top = n + len[1];
      std::fill(t + tn, t + top, Limb{0});
      tn = std::max(tn, top);
      for (std::size_t j = 0; j < n; ++j) {
        Limb* above = t + j + len[1];
        [[maybe_unused]] const Limb out =
            Add1(above, above, tn - j - len[1], AddMul1(t + j, c[1], len[1], q[j]));
        assert(out == 0);
      }
      tn = Normalized(t, tn);
    }
    c[0] = c[1];
    len[0] = len[1];
    c[1] = t;
    len[1] = tn;
    odd = !odd;
  }

  // The matrix of k quotients (entries below 2^63), in place.
  void Matrix(const LehmerMatrix& m, unsigned k) {
    const std::size_t n = std::max(len[0], len[1]);
    std::fill(c[0] + len[0], c[0] + n, Limb{0});
    std::fill(c[1] + len[1], c[1] + n, Limb{0});
    CombineColumns(c[0], c[1], n, m.u0, m.v0, m.u1, m.v1);
    len[0] = Normalized(c[0], n + 1);
    len[1] = Normalized(c[1], n + 1);
    if (k % 2 != 0) odd = !odd;
  }
};

}  // namespace

Limb* GcdExt(Limb* x, std::size_t xn, Limb* y, std::size_t yn, std::size_t& len, Limb* s,
             std::size_t& sn, bool& negative, Limb* work) {
  assert(yn >= 1 && xn >= 1 && x[xn - 1] != 0 && y[yn - 1] != 0);
  const std::size_t room = std::max(xn, yn) + 1;
  Cofactors f{{work, work + room}, {1, 0}, false};
  Limb* q = work + 2 * room;
  f.c[0][0] = 1;
  bool subtract = false;  // as in Gcd
  for (;;) {
    if (xn < yn || (xn == yn && Cmp(x, y, xn) < 0)) {
      std::swap(x, y);
      std::swap(xn, yn);
      f.Swap();
    }
    if (yn == 1 && xn == 1) {
      // The rest on one limb each: every quotient is certain.
      Limb a = x[0], b = y[0];
      while (b != 0) {
        LehmerMatrix m;
        if (const unsigned k = LehmerStep(a, b, m); k != 0) {
          const Limb na = m.u0 * a - m.v0 * b, nb = m.v1 * b - m.u1 * a;
          a = k % 2 != 0 ? -na : na;
          b = k % 2 != 0 ? -nb : nb;
          f.Matrix(m, k);
        } else {
          const Limb d = a / b, r = a % b;
          f.Quotient(&d, 1);
          a = b;
          b = r;
        }
      }
      x[0] = a;
      xn = 1;
      break;
    }
    LehmerMatrix m;
    unsigned k = 0;
    if (xn <= yn + 1) {
      unsigned last = 0;
      k = LehmerPass(x, xn, y, yn, m, subtract, last);
      subtract = last >= 30;
    }
    if (k == 0) {
      // One quotient by long division: x := x mod y, then the pair swaps.
      const std::size_t qn = xn - yn + 1;
      std::size_t rn;
      if (yn == 1) {
        x[0] = DivRem1(q, x, xn, y[0]);
        rn = x[0] != 0 ? 1 : 0;
      } else {
        rn = DivRem(q, x, xn, y, yn);
      }
      f.Quotient(q, qn);
      std::swap(x, y);
      xn = yn;
      yn = rn;
      if (yn == 0) break;
      continue;
    }
    std::fill(y + yn, y + xn, Limb{0});
    ApplyLehmer(x, y, xn, m, k % 2 != 0);
    f.Matrix(m, k);
    yn = Normalized(y, xn);
    xn = Normalized(x, xn);
    assert(yn != 0);
  }
  len = xn;
  sn = f.len[0];
  std::copy(f.c[0], f.c[0] + sn, s);
  negative = f.odd && sn != 0;
  return x;
}

}  // namespace BigArith::Limbs
