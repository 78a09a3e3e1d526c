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

// The top partial limb of an array of n words (n not a multiple of 4), words
// at n and above counting as zero: from n = 4 on, one load of words n-4 to
// n-1 shifted down. Nothing outside the array is read.
inline std::uint64_t TopPartialLimb(const std::uint16_t* a, std::size_t n) {
  if (n < 4) return LoadLimb(a, n, 0);
  return LoadWholeLimb(a + n - 4, 0) >> (16 * (4 - n % 4));
}

// r[0..n) := x[0..n) + y[0..n), or minus when Subtract, on whole limbs,
// returning the carry or borrow out; with Top, the carry or borrow goes on
// into t := t + u (or t - u), which must take it (the partial top limbs
// above the whole ones), and 0 is returned. v is the last limb written (n >=
// 1). r may be x or y (the same start): each limb is read before it is
// written.
template <bool Subtract, bool Top>
inline unsigned char AddSubChain(std::uint16_t* r, const std::uint16_t* x, const std::uint16_t* y,
                                 std::size_t n, [[maybe_unused]] std::uint64_t& t,
                                 [[maybe_unused]] std::uint64_t u, std::uint64_t& v) {
  unsigned char c = 0;
#if defined(__x86_64__)
  // Four limbs a step, then one, on one carry chain (lea, dec, jrcxz and mov
  // leave the carry flag as it is), on the three arrays at one offset.
  std::size_t Steps = n / 4, Ones = n % 4, Off = 0;
#define BIGARITH_ADDSUB_STEPS(OP, TAIL)                                    \
  __asm__ volatile(                                                        \
      "clc\n\t"                                                            \
      "jrcxz 2f\n\t"                                                       \
      "1:\n\t"                                                             \
      "movq (%[x],%[o]), %[v]\n\t" OP                                      \
      " (%[y],%[o]), %[v]\n\t"                                             \
      "movq %[v], (%[r],%[o])\n\t"                                         \
      "movq 8(%[x],%[o]), %[v]\n\t" OP                                     \
      " 8(%[y],%[o]), %[v]\n\t"                                            \
      "movq %[v], 8(%[r],%[o])\n\t"                                        \
      "movq 16(%[x],%[o]), %[v]\n\t" OP                                    \
      " 16(%[y],%[o]), %[v]\n\t"                                           \
      "movq %[v], 16(%[r],%[o])\n\t"                                       \
      "movq 24(%[x],%[o]), %[v]\n\t" OP                                    \
      " 24(%[y],%[o]), %[v]\n\t"                                           \
      "movq %[v], 24(%[r],%[o])\n\t"                                       \
      "leaq 32(%[o]), %[o]\n\t"                                            \
      "decq %%rcx\n\t"                                                     \
      "jnz 1b\n\t"                                                         \
      "2:\n\t"                                                             \
      "movq %[n1], %%rcx\n\t"                                              \
      "jrcxz 4f\n\t"                                                       \
      "3:\n\t"                                                             \
      "movq (%[x],%[o]), %[v]\n\t" OP                                      \
      " (%[y],%[o]), %[v]\n\t"                                             \
      "movq %[v], (%[r],%[o])\n\t"                                         \
      "leaq 8(%[o]), %[o]\n\t"                                             \
      "decq %%rcx\n\t"                                                     \
      "jnz 3b\n\t"                                                         \
      "4:\n\t" TAIL                                                        \
      : [c] "+q"(c), [v] "=&r"(v), [o] "+r"(Off), "+c"(Steps), [t] "+r"(t) \
      : [r] "r"(r), [x] "r"(x), [y] "r"(y), [n1] "r"(Ones), [u] "r"(u)     \
      : "cc", "memory")
  if constexpr (Subtract && Top) {
    BIGARITH_ADDSUB_STEPS("sbbq", "sbbq %[u], %[t]");
  } else if constexpr (Subtract) {
    BIGARITH_ADDSUB_STEPS("sbbq", "setc %[c]");
  } else if constexpr (Top) {
    BIGARITH_ADDSUB_STEPS("adcq", "adcq %[u], %[t]");
  } else {
    BIGARITH_ADDSUB_STEPS("adcq", "setc %[c]");
  }
#undef BIGARITH_ADDSUB_STEPS
#else
  for (std::size_t i = 0; i < n; ++i) {
    std::uint64_t s;
    if constexpr (Subtract) {
      c = SubBorrow(c, LoadWholeLimb(x, i), LoadWholeLimb(y, i), s);
    } else {
      c = AddCarry(c, LoadWholeLimb(x, i), LoadWholeLimb(y, i), s);
    }
    StoreWholeLimb(r, i, s);
    v = s;
  }
  if constexpr (Top) {
    t = Subtract ? t - u - c : t + u + c;
    c = 0;
  }
#endif
  return c;
}

template <bool Subtract>
inline unsigned char AddSubWholeLimbs(std::uint16_t* r, const std::uint16_t* x,
                                      const std::uint16_t* y, std::size_t n) {
  std::uint64_t t = 0, v;
  return AddSubChain<Subtract, false>(r, x, y, n, t, 0, v);
}

// AddSubEqualWords for n % 4 == K, 1 to 3: both partial top limbs are read
// before anything is written and join the carry chain's last instruction;
// the result's top is stored as one limb ending at its top word, its lower
// words the limb below's again. Returns the result's length for a sum, n
// for a difference (whose top words may have become zero).
template <bool Subtract, unsigned K>
[[gnu::always_inline]] inline std::size_t AddSubEqualTop(std::uint16_t* r, const std::uint16_t* x,
                                                         const std::uint16_t* y, std::size_t n) {
  constexpr unsigned Up = 16 * K, Down = 64 - Up;  // the top limb's bits, and those above
  std::uint64_t s = LoadWholeLimb(x + n - 4, 0) >> Down;
  const std::uint64_t yt = LoadWholeLimb(y + n - 4, 0) >> Down;
  std::uint64_t Below;  // limb n / 4 - 1 of the result
  AddSubChain<Subtract, true>(r, x, y, n / 4, s, yt, Below);
  if constexpr (Subtract) {
    StoreWholeLimb(r + n - 4, 0, s << Down | Below >> Up);
    return n;
  } else {
    // One word more: the carry's.
    StoreWholeLimb(r + n - 3, 0, s << (Down - 16) | (Below >> Up) >> 16);
    return s >> Up != 0 ? n + 1 : n;
  }
}

// AddSubWords for operands of one length n >= 4: the whole limbs on the
// carry chain, then the partial top limb (if any) of both.
template <bool Subtract>
[[gnu::always_inline]] inline std::size_t AddSubEqualWords(std::uint16_t* r, const std::uint16_t* x,
                                                           const std::uint16_t* y, std::size_t n) {
  std::size_t Len;
  switch (n % 4) {
    case 0: {
      const unsigned char c = AddSubWholeLimbs<Subtract>(r, x, y, n / 4);
      if constexpr (!Subtract) r[n] = c;
      Len = n + c;
      break;
    }
    case 1:
      Len = AddSubEqualTop<Subtract, 1>(r, x, y, n);
      break;
    case 2:
      Len = AddSubEqualTop<Subtract, 2>(r, x, y, n);
      break;
    default:
      Len = AddSubEqualTop<Subtract, 3>(r, x, y, n);
      break;
  }
  if constexpr (!Subtract) return Len;
  while (Len > 0 && r[Len - 1] == 0)
    --Len;
  return Len;
}

// r := x + y, or x - y when Subtract, on word arrays read and written a limb
// at a time, so that a record's own array can be the operand and the target:
// x has xn words, y has yn, xn >= yn >= 1, and for a difference x > y. r has
// room for xn + 1 words for a sum and xn for a difference, and may be x or y
// (the same start; no other overlap). Where r is x, the words above the
// carry's or borrow's reach are left as they are. Returns the result's length
// in words, without zero top words. Nothing is read beyond xn words of x or
// yn of y, nothing written beyond the room.
template <bool Subtract>
std::size_t AddSubWords(std::uint16_t* r, const std::uint16_t* x, std::size_t xn,
                        const std::uint16_t* y, std::size_t yn) {
  const auto Step = [](unsigned char c, std::uint64_t a, std::uint64_t b, std::uint64_t& s) {
    if constexpr (Subtract) {
      return SubBorrow(c, a, b, s);
    } else {
      return AddCarry(c, a, b, s);
    }
  };
  const std::size_t xw = xn / 4, xk = xn % 4, yw = yn / 4;
  // y's partial top limb, read before anything is written. (x's is read when
  // it is reached: only whole limbs below it are written before.)
  const std::uint64_t yt = yn % 4 != 0 ? TopPartialLimb(y, yn) : 0;
  unsigned char c = AddSubWholeLimbs<Subtract>(r, x, y, yw);
  std::size_t i = yw;
  std::uint64_t s = 0;  // x's partial top limb's result, once it is reached
  bool Top = false;
  if (yn % 4 != 0) {
    if (i < xw) {
      c = Step(c, LoadWholeLimb(x, i), yt, s);
      StoreWholeLimb(r, i, s);
    } else {
      c = Step(c, LoadLimb(x, xn, i), yt, s);  // no carry or borrow out of a partial limb
      Top = true;
    }
    ++i;
  }
  // The rest of x's whole limbs, as far as the carry or borrow goes.
  for (; c != 0 && i < xw; ++i) {
    c = Step(c, LoadWholeLimb(x, i), 0, s);
    StoreWholeLimb(r, i, s);
  }
  if (!Top) {
    if (c == 0) {
      // The rest of x as it is: a sum keeps x's length.
      if (r != x && 4 * i < xn) std::memcpy(r + 4 * i, x + 4 * i, (xn - 4 * i) * sizeof *r);
      if constexpr (!Subtract) return xn;
    } else if (xk == 0) {
      // Out of x's top limb, a whole one (only a sum gets here).
      r[xn] = 1;
      return xn + 1;
    } else {
      c = Step(c, LoadLimb(x, xn, xw), 0, s);
      Top = true;
    }
  }
  if (Top) {
    // The top limb's words, the result's top word of a sum included: as one
    // limb store ending there, its lower words the limb below's again.
    const std::size_t End = Subtract ? xn : xn + 1;  // words the result may take
    if (xw == 0) {
      StoreLimb(r, End, 0, s);
    } else if constexpr (Subtract) {
      StoreWholeLimb(r + xn - 4, 0, s << (16 * (4 - xk)) | LoadWholeLimb(r, xw - 1) >> (16 * xk));
    } else {
      StoreWholeLimb(r + xn - 3, 0,
                     s << (16 * (3 - xk)) | (LoadWholeLimb(r, xw - 1) >> (16 * xk)) >> 16);
    }
    if constexpr (!Subtract) return s >> (16 * xk) != 0 ? xn + 1 : xn;
  }
  std::size_t n = xn;
  while (n > 0 && r[n - 1] == 0)
    --n;
  return n;
}

}  // namespace BigArith::Detail
