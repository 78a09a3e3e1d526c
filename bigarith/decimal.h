// The decimal text of a magnitude, piece by piece: the leading base-10000
// digit without leading zeros, then every other digit as exactly four
// characters. BigIntWrite sends the pieces through the WriteString hook;
// ToString collects them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bigarith/bdnkernels.h"
#include "bigarith/bigarith.h"
#include "bigarith/words.h"

namespace BigArith::Detail {

// Calls Piece(std::string_view) for each piece of the magnitude of Rec (not
// zero). The digits are computed first into arrays of its own, so Piece may
// change the number the record belongs to.
template <class PieceFn>
void ForEachDecimalPiece(const TBigStruct& Rec, PieceFn&& Piece) {
  // Sizes in std::size_t: every length the library can hold fits.
  const std::size_t Len = Rec.Len;
  const std::size_t BdnWords = 2 * Len;
  PWordArray Bdn = NewWords(BdnWords);
  PWordArray Scratch = NewWords(Len);
  CopyWords(Scratch, Rec.Data, Len);
  const std::uint16_t BdnLen = _DoBigInt2Bdn(Scratch, Bdn, Rec.Len);
  FreeWords(Scratch, Len);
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
  FreeWords(Bdn, BdnWords);
}

}  // namespace BigArith::Detail
