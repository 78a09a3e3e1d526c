// The decimal text of a magnitude, piece by piece: the leading base-10000
// digit without leading zeros, then every other digit as exactly four
// characters. BigIntWrite sends the pieces through the WriteString hook;
// ToString collects them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bigarith/bigarith.h"
#include "bigarith/install.h"
#include "bigarith/limbs.h"
#include "bigarith/words.h"

namespace BigArith::Detail {

// The base-10^16 digits of a long magnitude by divide and conquer, with
// working space of its own; out of line, so that the sizes text meets keep
// the short code above.
[[gnu::noinline]] inline std::size_t LongDecimalChunks(std::uint64_t* r, std::uint64_t* a,
                                                       std::size_t n) {
  Scratch<std::uint64_t> Work(Limbs::ToDecimalChunksLargeScratch(n));
  return Limbs::ToDecimalChunksLarge(r, a, n, Work.Get());
}

// Calls Piece(std::string_view) for each piece of the magnitude of Rec (not
// zero). The digits are computed first into working arrays of its own (on
// the stack for the sizes text meets), so Piece may change the number the
// record belongs to. Each caller has its own instance, inlined so that what
// Piece collects into stays in the caller's registers (measured: some 270
// instructions of a 255-digit ToString).
template <class PieceFn>
[[gnu::always_inline]] inline void ForEachDecimalPiece(const TBigStruct& Rec, PieceFn&& Piece) {
  // Sizes in std::size_t: every length the library can hold fits. The
  // limbs' base-10^16 digits, four base-10000 digits each.
  const std::size_t Len = Rec.Len;
  const std::size_t LimbCount = LimbsFor(Len);
  Scratch<std::uint16_t> Digits(2 * Len + 4);
  std::uint16_t* Bdn = Digits.Get();
  std::size_t BdnLen = 0;
  {
    Scratch<std::uint64_t> Work(LimbCount + 20 * LimbCount / 16 + 1);
    std::uint64_t* Magnitude = Work.Get();  // the kernel uses up its input
    std::uint64_t* Chunks = Magnitude + LimbCount;
    ReadLimbs(Rec, Magnitude);
    const std::size_t Count = LimbCount < Limbs::ToDecimalChunksLargeFrom
                                  ? Limbs::ToDecimalChunks(Chunks, Magnitude, LimbCount)
                                  : LongDecimalChunks(Chunks, Magnitude, LimbCount);
    for (std::size_t I = 0; I < Count; ++I)
      for (std::uint64_t C = Chunks[I], K = 0; K < 4; ++K, C /= 10000)
        Bdn[BdnLen++] = static_cast<std::uint16_t>(C % 10000);
    while (Bdn[BdnLen - 1] == 0)
      --BdnLen;
  }
  const ShortString Leading = Long2Str(Bdn[BdnLen - 1]);
  Piece(Leading.View());
  // The other pieces are LeftPadCh(Long2Str(digit), "0", 4), built directly
  // from a table of two-digit pairs.
  static constexpr char Pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  for (std::size_t i = BdnLen - 1; i-- > 0;) {
    const unsigned Hi = Bdn[i] / 100, Lo = Bdn[i] % 100;
    const char Text[4] = {Pairs[2 * Hi], Pairs[2 * Hi + 1], Pairs[2 * Lo], Pairs[2 * Lo + 1]};
    Piece(std::string_view(Text, 4));
  }
}

}  // namespace BigArith::Detail
