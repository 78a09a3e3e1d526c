// BigInt from built-in integers, and AssignWord's range check.
#include "bigarith/bigarith.h"
#include "bigarith/words.h"

namespace BigArith {

void BigInt::_AssignMagnitude(bool Negative, std::uint64_t Magnitude) {
  if (Magnitude == 0) {
    AssignZero();
    return;
  }
  std::uint16_t Len = 0;
  std::uint16_t Words[4];
  // Low word first, stopping once no bits are left, so the top word kept is never zero: 65536
  // gives the words 0 and 1 with Len 2. Four words hold any 64-bit magnitude.
  for (std::uint64_t M = Magnitude; M != 0; M >>= 16)
    Words[Len++] = static_cast<std::uint16_t>(M);
  PWordArray Data = Detail::NewWords(Len);
  Detail::CopyWords(Data, Words, Len);
  _NewNumber(Negative ? -1 : 1, Data, Len, Len);
}

void BigInt::_WordOutOfRange() {
  FatalError(*StdErr, "Word out of range");
}

}  // namespace BigArith
