// Internal: the inner loops of the kernels. Each works on 16-bit words
// (least significant first) and gives exactly the words and carries a plain
// word-by-word loop gives; on little-endian machines it takes four or two
// words per step in wider registers, which shortens the chain of dependent
// operations that bounds these loops.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace BigArith::Detail {

__extension__ typedef unsigned __int128 UInt128;

inline constexpr bool WideSteps = std::endian::native == std::endian::little;

// Words P[0..] read or written as one wider unsigned value (little-endian).
template <class T>
inline T LoadWide(const std::uint16_t* P) {
  T X;
  std::memcpy(&X, P, sizeof X);
  return X;
}
template <class T>
inline void StoreWide(std::uint16_t* P, T X) {
  std::memcpy(P, &X, sizeof X);
}
// (hi * 2^64 + lo) / d with hi < d: the quotient, and the remainder in r.
inline std::uint64_t Div2By1(std::uint64_t hi, std::uint64_t lo, std::uint64_t d,
                             std::uint64_t& r) {
#if defined(__x86_64__)
  std::uint64_t q;
  __asm__("divq %4" : "=a"(q), "=d"(r) : "a"(lo), "d"(hi), "rm"(d));
  return q;
#else
  const UInt128 n = static_cast<UInt128>(hi) << 64 | lo;
  r = static_cast<std::uint64_t>(n % d);
  return static_cast<std::uint64_t>(n / d);
#endif
}

// Limb i (words 4i to 4i+3) of a word array as one 64-bit value, and back.
inline std::uint64_t LoadWholeLimb(const std::uint16_t* a, std::size_t i) {
  std::uint64_t x;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&x, a + 4 * i, sizeof x);
  } else {
    x = 0;
    for (std::size_t k = 4; k-- > 0;)
      x = x << 16 | a[4 * i + k];
  }
  return x;
}
inline void StoreWholeLimb(std::uint16_t* a, std::size_t i, std::uint64_t x) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(a + 4 * i, &x, sizeof x);
  } else {
    for (std::size_t k = 0; k < 4; ++k)
      a[4 * i + k] = static_cast<std::uint16_t>(x >> (16 * k));
  }
}

// The same for an array of n words whose last limb may be short: words at n
// and above count as zero, and StoreLimb, which does not write them, must be
// given a value that has none there.
inline std::uint64_t LoadLimb(const std::uint16_t* a, std::size_t n, std::size_t i) {
  if (4 * i + 4 <= n) return LoadWholeLimb(a, i);
  std::uint64_t x = 0;
  for (std::size_t k = 4 * i; k < n; ++k)
    x |= static_cast<std::uint64_t>(a[k]) << (16 * (k - 4 * i));
  return x;
}
inline void StoreLimb(std::uint16_t* a, std::size_t n, std::size_t i, std::uint64_t x) {
  if (4 * i + 4 <= n) return StoreWholeLimb(a, i, x);
  for (std::size_t k = 4 * i; k < n; ++k)
    a[k] = static_cast<std::uint16_t>(x >> (16 * (k - 4 * i)));
}

inline std::uint64_t Load64(const std::uint16_t* P) {
  return LoadWide<std::uint64_t>(P);
}
inline void Store64(std::uint16_t* P, std::uint64_t X) {
  StoreWide(P, X);
}
inline std::uint32_t Load32(const std::uint16_t* P) {
  return LoadWide<std::uint32_t>(P);
}
inline void Store32(std::uint16_t* P, std::uint32_t X) {
  StoreWide(P, X);
}

// to[0..n-1] := a[0..n-1] * f + carry; returns the carry out (below f when
// carry is). f and carry below 65536; to may be a.
inline std::uint32_t MulWords(const std::uint16_t* a, std::uint16_t* to, std::size_t n,
                              std::uint32_t f, std::uint32_t carry) {
  std::size_t i = 0;
  if constexpr (WideSteps) {
    for (; i + 4 <= n; i += 4) {
      const UInt128 t = static_cast<UInt128>(Load64(a + i)) * f + carry;
      Store64(to + i, static_cast<std::uint64_t>(t));
      carry = static_cast<std::uint32_t>(t >> 64);
    }
  }
  for (; i < n; ++i) {
    const std::uint32_t t = a[i] * f + carry;
    to[i] = static_cast<std::uint16_t>(t);
    carry = t >> 16;
  }
  return carry;
}

// u[0..n-1] -= q * v[0..n-1], q below 65536; returns the borrow into u[n],
// which combines the product's high word and the subtraction's borrow and so
// lies in 0..65536.
inline std::uint32_t SubMulWords(std::uint16_t* u, const std::uint16_t* v, std::size_t n,
                                 std::uint32_t q) {
  std::uint64_t borrow = 0;
  std::size_t i = 0;
  if constexpr (WideSteps) {
    for (; i + 4 <= n; i += 4) {
      const UInt128 p = static_cast<UInt128>(q) * Load64(v + i) + borrow;
      const std::uint64_t lo = static_cast<std::uint64_t>(p);
      const std::uint64_t w = Load64(u + i);
      Store64(u + i, w - lo);
      borrow = static_cast<std::uint64_t>(p >> 64) + (w < lo);
    }
  }
  std::uint32_t b = static_cast<std::uint32_t>(borrow);
  for (; i < n; ++i) {
    const std::uint32_t p = q * v[i] + b;
    const std::uint32_t t = static_cast<std::uint32_t>(u[i]) - (p & 0xFFFFu);
    u[i] = static_cast<std::uint16_t>(t);
    b = (p >> 16) + (t >> 31);
  }
  return b;
}

// Division by an invariant word d in 2..65535 through its reciprocal
// ceil(2^64 / d): for x below 2^48 the high half of x times the reciprocal is
// exactly floor(x / d), because the reciprocal's excess adds less than 2^-16
// to x / d while a fraction of x / d is at most 1 - 1/d.
class InvariantWord {
 public:
  explicit InvariantWord(std::uint32_t d) : d_(d), inv_(UINT64_MAX / d + 1) {}
  std::uint64_t Quotient(std::uint64_t x) const {
    return static_cast<std::uint64_t>((static_cast<UInt128>(x) * inv_) >> 64);
  }
  std::uint32_t Divisor() const { return d_; }

 private:
  std::uint32_t d_;
  std::uint64_t inv_;
};

// p[0..n-1] := a[0..n-1] / d from the top, rem (below d) coming in above
// a[n-1]; returns the final remainder. p may be a.
inline std::uint32_t DivWords(const std::uint16_t* a, std::uint16_t* p, std::size_t n,
                              const InvariantWord& by, std::uint32_t rem) {
  const std::uint64_t d = by.Divisor();
  std::size_t i = n;
  if constexpr (WideSteps) {
    if (i % 2 == 1) {
      const std::uint64_t x = (static_cast<std::uint64_t>(rem) << 16) | a[i - 1];
      const std::uint64_t q = by.Quotient(x);
      p[i - 1] = static_cast<std::uint16_t>(q);
      rem = static_cast<std::uint32_t>(x - q * d);
      --i;
    }
    for (; i >= 2; i -= 2) {
      const std::uint64_t x = (static_cast<std::uint64_t>(rem) << 32) | Load32(a + i - 2);
      const std::uint64_t q = by.Quotient(x);
      Store32(p + i - 2, static_cast<std::uint32_t>(q));
      rem = static_cast<std::uint32_t>(x - q * d);
    }
  }
  for (; i-- > 0;) {
    const std::uint64_t x = (static_cast<std::uint64_t>(rem) << 16) | a[i];
    const std::uint64_t q = by.Quotient(x);
    p[i] = static_cast<std::uint16_t>(q);
    rem = static_cast<std::uint32_t>(x - q * d);
  }
  return rem;
}

}  // namespace BigArith::Detail
