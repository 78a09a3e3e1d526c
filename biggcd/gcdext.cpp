// The extended gcd, and the modular inverse built on it. The Bezout
// coefficients come from Euclid's extended algorithm on the magnitudes' limbs
// (Lehmer's method, as for the gcd), then are brought to the smallest pair.
#include "biggcd/biggcd.h"

#include <algorithm>

#include "bigarith/cxx.h"
#include "bigarith/limbs.h"

namespace BigGCD {

using BigArith::BigInt;

namespace {

// Q := floor(X / Y), X - Q Y into R, for Y > 0.
void FloorDivide(BigInt& Q, BigInt& R, const BigInt& X, const BigInt& Y) {
  BigArith::Divide(Q, X, Y, R);
  if (R.IsNeg()) {
    BigArith::Sub(Q, Q, BigArith::One);
    BigArith::Add(R, R, Y);
  }
}

int SignOf(const BigInt& X) {
  return X.Number->Sign;
}

void SetSign(BigInt& To, const BigInt& Magnitude, int Sign) {
  if (Sign < 0) {
    BigArith::Minus(To, Magnitude);
  } else {
    To.Assign(Magnitude);
  }
}

}  // namespace

void GcdExt(BigInt& G, BigInt& S, BigInt& T, const BigInt& A, const BigInt& B) {
  const int ASign = SignOf(A), BSign = SignOf(B);
  BigInt X, Y;  // |A|, |B|
  BigArith::AbsValue(X, A);
  BigArith::AbsValue(Y, B);
  BigInt Gcd, S0, T0;
  if (ASign == 0 && BSign == 0) {
    // All three 0.
  } else if (BSign == 0) {
    Gcd.Assign(X);
    S0.AssignWord(1);
  } else if (ASign == 0 || BigArith::Compare(X, Y) == 0) {
    Gcd.Assign(Y);
    T0.AssignWord(1);
  } else {
    // The gcd and the cofactor S0 of X from the limb kernel's extended
    // Euclid; then T0 = (G - X S0) / Y, an exact division.
    const std::size_t XL = BigArith::LimbCount(X), YL = BigArith::LimbCount(Y);
    const std::size_t Room = std::max(XL, YL) + 1, Count = 6 * Room;
    BigArith::Limbs::Limb* L = BigArith::NewLimbs(Count);
    BigArith::Limbs::Limb *XW = L, *YW = L + Room, *SW = L + 2 * Room;
    BigArith::ToLimbs(XW, X);
    BigArith::ToLimbs(YW, Y);
    std::size_t GL = 0, SL = 0;
    bool Negative = false;
    const BigArith::Limbs::Limb* GW =
        BigArith::Limbs::GcdExt(XW, XL, YW, YL, GL, SW, SL, Negative, L + 3 * Room);
    BigArith::FromLimbs(Gcd, 1, GW, GL);
    BigArith::FromLimbs(S0, Negative ? -1 : 1, SW, SL);
    BigArith::FreeLimbs(L, Count);
    BigInt P, Exact;
    BigArith::Mul(P, X, S0);
    BigArith::Sub(P, Gcd, P);
    BigArith::Divide(T0, P, Y, Exact);
    // The pairs are S0 + k Y/G, T0 - k X/G: take S0 into [0, Y/G), then
    // into (-Y/2G, Y/2G].
    BigInt M, N, K, Rest, Twice;
    BigArith::Divide(M, Y, Gcd, Rest);
    BigArith::Divide(N, X, Gcd, Rest);
    FloorDivide(K, S0, S0, M);
    BigArith::Mul(K, K, N);
    BigArith::Add(T0, T0, K);
    BigArith::ShiftLeft(Twice, S0, 1);
    if (BigArith::Compare(Twice, M) > 0) {
      BigArith::Sub(S0, S0, M);
      BigArith::Add(T0, T0, N);
    }
  }
  // The coefficients of |A| and |B| become those of A and B.
  SetSign(S0, S0, ASign);
  SetSign(T0, T0, BSign);
  G.Assign(Gcd);
  S.Assign(S0);
  T.Assign(T0);
}

bool Invert(BigInt& R, const BigInt& A, const BigInt& M) {
  if (M.IsZero()) return false;
  BigInt G, S, T, Modulus;
  GcdExt(G, S, T, A, M);
  if (BigArith::Compare(G, BigArith::One) != 0) return false;
  BigArith::AbsValue(Modulus, M);
  BigInt Q, X;
  FloorDivide(Q, X, S, Modulus);
  R.Assign(X);
  return true;
}

}  // namespace BigGCD
