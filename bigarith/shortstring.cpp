#include "bigarith/shortstring.h"

#include <algorithm>
#include <cstring>

#include "bigarith/str2word.h"

namespace BigArith {

ShortString ShortString::Copy(std::size_t Pos, std::size_t Count) const {
  if (Pos < 1 || Pos > Len_) return {};
  return ShortString(View().substr(Pos - 1, Count));
}

namespace {
constinit const CharSet Delimiters{9, 10, 13, 32};
}  // namespace

const CharSet& WordDelimiters() {
  return Delimiters;
}

namespace {

// ReadWord's state while the stream hands it the input in bulk.
struct WordReader {
  explicit WordReader(const CharSet& D) : Delims(D) {}
  const CharSet& Delims;
  std::size_t Len = 0;   // the word's characters so far
  bool Started = false;  // the delimiters in front of the word are behind us
  bool Ended = false;    // the input ended before the word did
  char Chars[ShortString::MaxLength];
};

bool ReadWordFrom(void* Context, const unsigned char*& Next, const unsigned char* End) {
  WordReader& R = *static_cast<WordReader*>(Context);
  if (Next == End) {
    R.Ended = true;
    return true;
  }
  if (!R.Started) {
    while (Next != End && R.Delims.Contains(*Next))
      ++Next;
    if (Next == End) return false;
    R.Started = true;
  }
  // The word's characters in this stretch of input, up to a delimiter or
  // to its 255th, go in at once. The character that ends the word is used
  // too: the delimiter behind it, or the one after its 255th character.
  const std::size_t Room = ShortString::MaxLength - R.Len;
  const unsigned char* Stop = static_cast<std::size_t>(End - Next) > Room ? Next + Room : End;
  const unsigned char* P = Next;
  while (P != Stop && !R.Delims.Contains(*P))
    ++P;
  std::memcpy(R.Chars + R.Len, Next, static_cast<std::size_t>(P - Next));
  R.Len += static_cast<std::size_t>(P - Next);
  if (P == End) {
    Next = End;
    return false;
  }
  Next = P + 1;
  return true;
}

}  // namespace

ShortString ReadWord(TextStream& F, const CharSet& WordDelims) {
  WordReader R(WordDelims);
  F.Scan(ReadWordFrom, &R);
  // The end of input reads as code 26, which fills the rest of the word (it
  // ends it at once only where it is a delimiter itself).
  if (R.Ended && !WordDelims.Contains(TextStream::EndOfInputChar)) {
    std::memset(R.Chars + R.Len, TextStream::EndOfInputChar, ShortString::MaxLength - R.Len);
    R.Len = ShortString::MaxLength;
  }
  return ShortString(std::string_view(R.Chars, R.Len));
}

ShortString Trim(const ShortString& S) {
  std::string_view V = S.View();
  auto Blank = [](char C) { return static_cast<unsigned char>(C) <= 32; };
  while (!V.empty() && Blank(V.back()))
    V.remove_suffix(1);
  while (!V.empty() && Blank(V.front()))
    V.remove_prefix(1);
  return ShortString(V);
}

namespace {

int HexValue(unsigned char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  return -1;
}

}  // namespace

bool Str2Word(const ShortString& S, std::uint16_t& I) {
  return Detail::Str2Word(S.View(), I);
}

bool Detail::Str2Word(std::string_view T, std::uint16_t& I) {
  while (!T.empty() && T.back() == ' ')
    T.remove_suffix(1);
  const std::size_t L = T.size();
  // Pos is 1-based; At(Pos) is the character there.
  auto At = [&](std::size_t Pos) { return static_cast<unsigned char>(T[Pos - 1]); };
  auto Fail = [&](std::size_t Pos) {
    I = static_cast<std::uint16_t>(Pos);
    return false;
  };

  std::size_t Pos = 1;
  while (Pos <= L && At(Pos) == ' ')
    ++Pos;
  std::size_t MinusPos = 0;
  if (Pos <= L && (At(Pos) == '+' || At(Pos) == '-')) {
    if (At(Pos) == '-') MinusPos = Pos;
    ++Pos;
  }
  unsigned Base = 10;
  if (Pos <= L && At(Pos) == '$') {
    Base = 16;
    ++Pos;
  }
  if (Pos > L) return Fail(L + 1);
  // The conversion reads every digit, whatever the value has grown to: a
  // character it cannot use is reported before the range is. The value stops
  // growing at the digit that made it too large.
  std::uint32_t Value = 0;
  std::size_t TooLargeAt = 0;
  for (; Pos <= L; ++Pos) {
    int Digit =
        Base == 16 ? HexValue(At(Pos)) : (At(Pos) >= '0' && At(Pos) <= '9' ? At(Pos) - '0' : -1);
    if (Digit < 0) return Fail(Pos);
    if (TooLargeAt != 0) continue;
    Value = Value * Base + static_cast<unsigned>(Digit);
    if (Value > 65535) TooLargeAt = Pos;
  }
  // Out of range: a value below zero at its "-", one above 65535 at the
  // digit that made it too large.
  if (MinusPos != 0 && Value != 0) return Fail(MinusPos);
  if (TooLargeAt != 0) return Fail(TooLargeAt);
  I = static_cast<std::uint16_t>(Value);
  return true;
}

ShortString Long2Str(std::int32_t L) {
  char Text[12];
  std::size_t Pos = sizeof Text;
  // Work on the magnitude in 64 bits so that the most negative value is fine.
  std::int64_t V = L;
  std::uint64_t M = V < 0 ? static_cast<std::uint64_t>(-V) : static_cast<std::uint64_t>(V);
  do {
    Text[--Pos] = static_cast<char>('0' + M % 10);
    M /= 10;
  } while (M != 0);
  if (L < 0) Text[--Pos] = '-';
  return ShortString(std::string_view(Text + Pos, sizeof Text - Pos));
}

ShortString LeftPadCh(const ShortString& S, unsigned char Ch, std::uint8_t Len) {
  if (S.Length() >= Len) return S;
  ShortString Padded;
  for (std::size_t K = S.Length(); K < Len; ++K)
    Padded.Append(Ch);
  for (std::size_t K = 1; K <= S.Length(); ++K)
    Padded.Append(S[K]);
  return Padded;
}

}  // namespace BigArith
