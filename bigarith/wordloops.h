// Internal: wide arithmetic the kernels share: 128-bit products, the one
// 2-by-1 limb division, additions on the carry flag, and 64-bit limbs read
// from and written to arrays of 16-bit words (four words to a limb, least
// significant first), with the sum and difference of two such arrays.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__x86_64__)
#include <x86intrin.h>
#endif

namespace BigArith::Detail {

__extension__ typedef unsigned __int128 UInt128;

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

// r := x + y + c, returning the carry out; the processor's add-with-carry
// where there is one, so the carry chain stays in the flags.
inline unsigned char AddCarry(unsigned char c, std::uint64_t x, std::uint64_t y, std::uint64_t& r) {
#if defined(__x86_64__)
  unsigned long long s;
  c = _addcarry_u64(c, x, y, &s);
  r = s;
  return c;
#else
  std::uint64_t s;
  const bool c1 = __builtin_add_overflow(x, y, &s);
  const bool c2 = __builtin_add_overflow(s, std::uint64_t{c}, &r);
  return c1 | c2;
#endif
}

// r := x - y - c, returning the borrow out.
inline unsigned char SubBorrow(unsigned char c, std::uint64_t x, std::uint64_t y,
                               std::uint64_t& r) {
#if defined(__x86_64__)
  unsigned long long s;
  c = _subborrow_u64(c, x, y, &s);
  r = s;
  return c;
#else
  std::uint64_t s;
  const bool c1 = __builtin_sub_overflow(x, y, &s);
  const bool c2 = __builtin_sub_overflow(s, std::uint64_t{c}, &r);
  return c1 | c2;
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
#if defined(__GNUC__)
// Four words of an array stored as one limb, at any even address; it may
// alias the words (a store through memcpy of a value just computed on the
// carry flag would go through the stack first).
typedef std::uint64_t __attribute__((__may_alias__, __aligned__(2))) WordLimb;
#endif
inline void StoreWholeLimb(std::uint16_t* a, std::size_t i, std::uint64_t x) {
  if constexpr (std::endian::native == std::endian::little) {
#if defined(__GNUC__)
    *reinterpret_cast<WordLimb*>(a + 4 * i) = x;
#else
    std::memcpy(a + 4 * i, &x, sizeof x);
#endif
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
  if constexpr (std::endian::native == std::endian::little) {
    // One, two or three words, in at most two loads.
    const std::uint16_t* p = a + 4 * i;
    if (n - 4 * i == 1) return p[0];
    std::uint32_t lo;
    std::memcpy(&lo, p, sizeof lo);
    return n - 4 * i == 2 ? lo : lo | static_cast<std::uint64_t>(p[2]) << 32;
  }
  std::uint64_t x = 0;
  for (std::size_t k = 4 * i; k < n; ++k)
    x |= static_cast<std::uint64_t>(a[k]) << (16 * (k - 4 * i));
  return x;
}
inline void StoreLimb(std::uint16_t* a, std::size_t n, std::size_t i, std::uint64_t x) {
  if (4 * i + 4 <= n) return StoreWholeLimb(a, i, x);
  if constexpr (std::endian::native == std::endian::little) {
    std::uint16_t* p = a + 4 * i;
    if (n - 4 * i == 1) {
      p[0] = static_cast<std::uint16_t>(x);
      return;
    }
    const auto lo = static_cast<std::uint32_t>(x);
    std::memcpy(p, &lo, sizeof lo);
    if (n - 4 * i == 3) p[2] = static_cast<std::uint16_t>(x >> 32);
    return;
  }
  for (std::size_t k = 4 * i; k < n; ++k)
    a[k] = static_cast<std::uint16_t>(x >> (16 * (k - 4 * i)));
}

// r := x + y, or x - y when Subtract, on word arrays read and written a limb
// at a time, so that a record's own array can be the operand and the target:
// x has xn words, y has yn, xn >= yn >= 1, and for a difference x > y. r has
// room for rn words, at least xn + 1 for a sum and xn for a difference, and
// may be x or y (the same start; no other overlap). Where r is x, the words
// above the carry's or borrow's reach are left as they are. Returns the
// result's length in words, without zero top words. Nothing is read beyond
// xn words of x or yn of y; words of r above the result may be written.
template <bool Subtract>
std::size_t AddSubWords(std::uint16_t* r, std::size_t rn, const std::uint16_t* x, std::size_t xn,
                        const std::uint16_t* y, std::size_t yn) {
  const auto Step = [](unsigned char c, std::uint64_t a, std::uint64_t b, std::uint64_t& s) {
    if constexpr (Subtract) {
      return SubBorrow(c, a, b, s);
    } else {
      return AddCarry(c, a, b, s);
    }
  };
  if constexpr (!Subtract) r[xn] = 0;  // above both operands; a carry out lands here
  unsigned char c = 0;
  std::size_t i = 0;
  const std::size_t yf = yn / 4;  // y's whole limbs, and as many of x's
#if defined(__x86_64__)
  if (yf != 0) {
    // Four limbs a step, then one, on one carry chain (lea, dec, jrcxz and
    // mov leave the carry flag as it is).
    std::size_t Steps = yf / 4, Ones = yf % 4;
    std::uint16_t* rp = r;
    const std::uint16_t* xp = x;
    const std::uint16_t* yp = y;
    std::uint64_t t;
#define BIGARITH_ADDSUB_STEPS(OP)                                                        \
  __asm__ volatile(                                                                      \
      "addb $255, %[c]\n\t"                                                              \
      "jrcxz 2f\n\t"                                                                     \
      "1:\n\t"                                                                           \
      "movq (%[x]), %[t]\n\t" OP                                                         \
      " (%[y]), %[t]\n\tmovq %[t], (%[r])\n\t"                                           \
      "movq 8(%[x]), %[t]\n\t" OP                                                        \
      " 8(%[y]), %[t]\n\tmovq %[t], 8(%[r])\n\t"                                         \
      "movq 16(%[x]), %[t]\n\t" OP                                                       \
      " 16(%[y]), %[t]\n\tmovq %[t], 16(%[r])\n\t"                                       \
      "movq 24(%[x]), %[t]\n\t" OP                                                       \
      " 24(%[y]), %[t]\n\tmovq %[t], 24(%[r])\n\t"                                       \
      "leaq 32(%[x]), %[x]\n\tleaq 32(%[y]), %[y]\n\tleaq 32(%[r]), %[r]\n\t"            \
      "decq %%rcx\n\t"                                                                   \
      "jnz 1b\n\t"                                                                       \
      "2:\n\t"                                                                           \
      "movq %[n1], %%rcx\n\t"                                                            \
      "jrcxz 4f\n\t"                                                                     \
      "3:\n\t"                                                                           \
      "movq (%[x]), %[t]\n\t" OP                                                         \
      " (%[y]), %[t]\n\tmovq %[t], (%[r])\n\t"                                           \
      "leaq 8(%[x]), %[x]\n\tleaq 8(%[y]), %[y]\n\tleaq 8(%[r]), %[r]\n\t"               \
      "decq %%rcx\n\t"                                                                   \
      "jnz 3b\n\t"                                                                       \
      "4:\n\t"                                                                           \
      "setc %[c]"                                                                        \
      : [c] "+q"(c), [t] "=&r"(t), [r] "+r"(rp), [x] "+r"(xp), [y] "+r"(yp), "+c"(Steps) \
      : [n1] "r"(Ones)                                                                   \
      : "cc", "memory")
    if constexpr (Subtract) {
      BIGARITH_ADDSUB_STEPS("sbbq");
    } else {
      BIGARITH_ADDSUB_STEPS("adcq");
    }
#undef BIGARITH_ADDSUB_STEPS
    i = yf;
  }
#endif
  for (; i < yf; ++i) {
    std::uint64_t s;
    c = Step(c, LoadWholeLimb(x, i), LoadWholeLimb(y, i), s);
    StoreWholeLimb(r, i, s);
  }
  if (yn % 4 != 0) {
    std::uint64_t s;
    c = Step(c, LoadLimb(x, xn, i), LoadLimb(y, yn, i), s);
    StoreLimb(r, rn, i, s);
    ++i;
  }
  // The rest of x, as far as the carry or borrow goes; then a copy.
  const std::size_t xl = (xn + 3) / 4;
  for (; c != 0 && i < xl; ++i) {
    std::uint64_t s;
    c = Step(c, LoadLimb(x, xn, i), 0, s);
    StoreLimb(r, rn, i, s);
  }
  if constexpr (!Subtract) {
    if (c != 0) {
      // Out of x's top limb, a whole one (a short one keeps its carry inside).
      r[xn] = 1;
      return xn + 1;
    }
  }
  if (r != x && 4 * i < xn) std::memcpy(r + 4 * i, x + 4 * i, (xn - 4 * i) * sizeof *r);
  if constexpr (!Subtract) return r[xn] != 0 ? xn + 1 : xn;
  std::size_t n = xn;
  while (n > 0 && r[n - 1] == 0)
    --n;
  return n;
}

}  // namespace BigArith::Detail
