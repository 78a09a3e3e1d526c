// BigInt to decimal text, sent through the WriteString hook piece by piece.
#include "bigarith/bigarith.h"
#include "bigarith/decimal.h"

namespace BigArith {

void BigInt::BigIntWrite(TextStream& F) const {
  if (Number->Sign == 0) {
    WriteString(F, "0");
    return;
  }
  if (Number->Sign == -1) {
    WriteString(F, "-");
    // The hook may have called the library on this very number: the record
    // is looked at only now. Should it have made the number zero, the text
    // goes on with the digit of zero.
    if (Number->Sign == 0) {
      WriteString(F, "0");
      return;
    }
  }
  Detail::ForEachDecimalPiece(*Number,
                              [&F](std::string_view Piece) { WriteString(F, ShortString(Piece)); });
}

}  // namespace BigArith
