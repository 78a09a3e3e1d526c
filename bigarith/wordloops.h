// Internal: wide arithmetic the kernels share: 128-bit products, the one
// 2-by-1 limb division, and 64-bit limbs read from and written to arrays of
// 16-bit words (four words to a limb, least significant first).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

}  // namespace BigArith::Detail
