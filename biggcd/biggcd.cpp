#include "biggcd/biggcd.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <iterator>
#include <utility>

#include "bigarith/limbs.h"

namespace BigGCD {

using BigArith::BigInt;
using BigArith::Limbs::Limb;

namespace {

// Working limbs for two numbers of up to Room limbs each, with room for the
// kernel's one more: on the stack for the sizes text gives, from the
// library's heap beyond.
class WorkingLimbs {
 public:
  explicit WorkingLimbs(std::size_t Room)
      : Count_(2 * Room), P_(Count_ <= std::size(Local_) ? Local_ : BigArith::NewLimbs(Count_)) {}
  ~WorkingLimbs() {
    if (P_ != Local_) BigArith::FreeLimbs(P_, Count_);
  }
  WorkingLimbs(const WorkingLimbs&) = delete;
  WorkingLimbs& operator=(const WorkingLimbs&) = delete;
  Limb* First() { return P_; }
  Limb* Second() { return P_ + Count_ / 2; }

 private:
  std::size_t Count_;
  Limb Local_[128];
  Limb* P_;
};

// D := gcd(|U|, |V|) (V not zero), by Euclid's remainder sequence on limbs,
// in a record of its own: the record Euclid's loop on Res would end with when
// every record it meets is its own.
void GcdOfOwnValues(BigInt& D, const BigInt& U, const BigInt& V) {
  if (U.IsZero()) {
    // gcd(0, v) = v (V is not negative): the loop's next step shares V's record.
    D.Assign(V);
    return;
  }
  const std::size_t XL = BigArith::LimbCount(U), YL = BigArith::LimbCount(V);
  WorkingLimbs Work(std::max(XL, YL) + 1);
  Limb* X = Work.First();
  Limb* Y = Work.Second();
  BigArith::ToLimbs(X, U);
  BigArith::ToLimbs(Y, V);
  std::size_t GL = 0;
  const Limb* G = BigArith::Limbs::Gcd(X, XL, Y, YL, GL);
  BigArith::FromLimbsInPlace(D, 1, G, GL);
}

// Euclid's loop on Res, word for word; the rest of the sequence goes to the
// limbs as soon as no caller's record can end in the result.
[[gnu::noinline]] void GcdByRecords(BigInt& D, const BigInt& A, const BigInt& B) {
  BigInt U;
  BigInt V;
  BigInt R;
  BigArith::AbsValue(U, A);
  BigArith::AbsValue(V, B);
  while (!V.IsZero()) {
    // Only the first steps can leave a caller's record in the result. Once
    // V shares none, and U shares none or is not the shorter (so that its
    // remainder is a new record whatever it shares), the rest of the
    // sequence runs on raw limbs and ends in a record of its own, as the
    // loop would.
    const bool UOwn = U.Number != A.Number && U.Number != B.Number;
    const bool VOwn = V.Number != A.Number && V.Number != B.Number;
    if (VOwn && (UOwn || U.Number->Len >= V.Number->Len)) {
      GcdOfOwnValues(D, U, V);
      U.Done();
      V.Done();
      R.Done();
      return;
    }
    BigArith::Res(R, U, V);
    U.Assign(V);
    V.Assign(R);
  }
  D.Assign(U);
  U.Done();
  V.Done();
  R.Done();
}

// The 16-bit words of the n limbs x (top limb non-zero).
std::size_t WordsIn(const Limb* x, std::size_t n) {
  return 4 * n - static_cast<std::size_t>(std::countl_zero(x[n - 1])) / 16;
}

// Whether the n limbs g (top limb non-zero) hold the magnitude of X.
bool SameMagnitude(const Limb* g, std::size_t n, const BigInt& X) {
  const BigArith::TBigStruct& Rec = *X.Number;
  if (WordsIn(g, n) != Rec.Len) return false;
  for (std::size_t I = 0; I < Rec.Len; ++I) {
    if (static_cast<std::uint16_t>(g[I / 4] >> (16 * (I % 4))) != Rec.Data[I]) return false;
  }
  return true;
}

// The shares in X's record (other threads may be taking more).
std::uint16_t SharesOf(const BigInt& X) {
  return std::atomic_ref<std::uint16_t>(X.Number->Refs).load(std::memory_order_relaxed);
}

// The four words w[0..3] as a limb (one load where the machine's order is
// the words' own).
Limb FourWords(const std::uint16_t* w) {
  return Limb{w[0]} | Limb{w[1]} << 16 | Limb{w[2]} << 32 | Limb{w[3]} << 48;
}

// The magnitude of Rec (1 to 8 words) as two limbs.
void ReadTwoLimbs(const BigArith::TBigStruct& Rec, Limb* l) {
  const std::uint16_t* W = Rec.Data;
  const std::size_t N = Rec.Len;
  if (N < 4) {
    Limb Lo = 0;
    for (std::size_t I = N; I-- > 0;)
      Lo = Lo << 16 | W[I];
    l[0] = Lo;
    l[1] = 0;
    return;
  }
  l[0] = FourWords(W);
  // The top four words, shifted down to the ones above the low limb.
  l[1] = N == 4 ? 0 : FourWords(W + N - 4) >> (16 * (8 - N));
}

// BigIntGCD for non-zero operands of at most two limbs, on limbs in
// registers, the records followed as GcdOfLongValues follows them.
void GcdOfTwoLimbs(BigInt& D, const BigInt& A, const BigInt& B) {
  Limb X[2], Y[2], G[2];
  ReadTwoLimbs(*A.Number, X);
  ReadTwoLimbs(*B.Number, Y);
  const std::size_t GL = BigArith::Limbs::Gcd2(G, X, Y);
  // V is the shorter operand (B when they are as long: the loop's first
  // step swaps a shorter U and V), whose record D shares when V divides U,
  // that is when the gcd is V.
  const bool AShorter = A.Number->Len < B.Number->Len;
  const BigInt& V = AShorter ? A : B;
  const Limb* VL = AShorter ? X : Y;
  if (!V.IsNeg() && G[0] == VL[0] && G[1] == VL[1]) {
    D.Assign(V);
  } else {
    BigArith::FromLimbsInPlace(D, 1, G, GL);
  }
}

// BigIntGCD for non-zero operands, one at least of more than two limbs: the
// loop's first steps on limbs, with the records only followed. U (X) and V
// (Y) start sharing the operands' records where these are not negative.
[[gnu::noinline]] void GcdOfLongValues(BigInt& D, const BigInt& A, const BigInt& B) {
  const std::size_t XL = BigArith::LimbCount(A), YL = BigArith::LimbCount(B);
  WorkingLimbs Work(std::max(XL, YL) + 1);
  Limb* X = Work.First();
  Limb* Y = Work.Second();
  std::size_t XN = BigArith::ToLimbs(X, A), YN = BigArith::ToLimbs(Y, B);
  // The caller's object whose record U and V share (none for their own).
  const BigInt* UShares = A.IsNeg() ? nullptr : &A;
  const BigInt* VShares = B.IsNeg() ? nullptr : &B;
  if (WordsIn(X, XN) < WordsIn(Y, YN)) {
    // Res leaves R sharing the shorter U's record: the step swaps U and V.
    std::swap(X, Y);
    std::swap(XN, YN);
    std::swap(UShares, VShares);
  }
  // U is not the shorter now, so R is a new record. When V shares a
  // caller's record and R is zero, which is when V divides U and so is the
  // gcd, the loop ends with D sharing V's record. Otherwise every record
  // from here on is new, the result's too.
  std::size_t GL = 0;
  const Limb* G = BigArith::Limbs::Gcd(X, XN, Y, YN, GL);
  if (VShares != nullptr && SameMagnitude(G, GL, *VShares)) {
    D.Assign(*VShares);
  } else {
    BigArith::FromLimbsInPlace(D, 1, G, GL);
  }
}

}  // namespace

void BigIntGCD(BigInt& D, const BigInt& A, const BigInt& B) {
  // With a zero operand, and near the bound of the shares (where one more
  // is a copy; the loop holds at most four at once), the loop itself runs.
  constexpr std::uint16_t MostRefs = 65535 - 4;
  if (A.IsZero() || B.IsZero() || SharesOf(A) > MostRefs || SharesOf(B) > MostRefs) {
    GcdByRecords(D, A, B);
  } else if (A.Number->Len <= 8 && B.Number->Len <= 8) {
    GcdOfTwoLimbs(D, A, B);
  } else {
    GcdOfLongValues(D, A, B);
  }
}

}  // namespace BigGCD
