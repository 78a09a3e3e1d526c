// BigInt to decimal text, sent through the WriteString hook piece by piece.
#include "bigarith/bdnkernels.h"
#include "bigarith/bigarith.h"
#include "bigarith/words.h"

namespace BigArith {

using Detail::CopyWords;
using Detail::FreeWords;
using Detail::NewWords;

void BigInt::BigIntWrite(TextStream& F) const {
  const TBigStruct& Rec = *Number;
  if (Rec.Sign == 0) {
    WriteString(F, "0");
    return;
  }
  if (Rec.Sign == -1) WriteString(F, "-");
  // Sizes in std::size_t: every length the library can hold fits.
  const std::size_t BdnWords = 2 * static_cast<std::size_t>(Rec.Len);
  PWordArray Bdn = NewWords(BdnWords);
  PWordArray Scratch = NewWords(Rec.Len);
  CopyWords(Scratch, Rec.Data, Rec.Len);
  const std::uint16_t BdnLen = _DoBigInt2Bdn(Scratch, Bdn, Rec.Len);
  FreeWords(Scratch, Rec.Len);
  WriteString(F, Long2Str(Bdn[BdnLen - 1]));
  // The other pieces are LeftPadCh(Long2Str(digit), "0", 4), built directly.
  for (std::size_t i = BdnLen - 1; i-- > 0;) {
    const unsigned Digit = Bdn[i];
    const char Piece[4] = {
        static_cast<char>('0' + Digit / 1000), static_cast<char>('0' + Digit / 100 % 10),
        static_cast<char>('0' + Digit / 10 % 10), static_cast<char>('0' + Digit % 10)};
    WriteString(F, ShortString(std::string_view(Piece, 4)));
  }
  FreeWords(Bdn, BdnWords);
}

}  // namespace BigArith
