// Text in every base from 2 to 36: ToString and Parse with a base, and the
// digit loops behind them. Bases that are powers of two take the bits
// straight from the words; the others go through 64-bit limbs, a whole
// limb's worth of digits per step (the largest power of the base that a limb
// holds).
#include <bit>
#include <stdexcept>

#include "bigarith/cxx.h"
#include "bigarith/decimal.h"
#include "bigarith/install.h"
#include "bigarith/limbkernels.h"
#include "bigarith/radix.h"
#include "bigarith/words.h"
#include "platform/process.h"

namespace BigArith {

namespace Detail {

namespace {

using Limb = std::uint64_t;
__extension__ typedef unsigned __int128 WideLimb;

// The largest power of Base that a limb holds, and its exponent.
struct Chunk {
  Limb Power;
  unsigned Digits;
};
Chunk ChunkOf(unsigned Base) {
  Chunk C{Base, 1};
  while (C.Power <= ~Limb{0} / Base) {
    C.Power *= Base;
    ++C.Digits;
  }
  return C;
}

// (Hi * 2^64 + Lo) / D and its remainder; Hi below D.
inline Limb DivStep(Limb Hi, Limb Lo, Limb D, Limb& R) {
#if defined(__x86_64__)
  Limb Q;
  __asm__("divq %4" : "=a"(Q), "=d"(R) : "a"(Lo), "d"(Hi), "rm"(D));
  return Q;
#else
  const WideLimb N = static_cast<WideLimb>(Hi) << 64 | Lo;
  R = static_cast<Limb>(N % D);
  return static_cast<Limb>(N / D);
#endif
}

std::size_t BitLength(const TBigStruct& Rec) {
  return (std::size_t{Rec.Len} - 1) * 16 + std::bit_width(Rec.Data[Rec.Len - 1]);
}

constexpr std::size_t MaxBits = MaxWords * 16;

}  // namespace

std::size_t DigitBound(const TBigStruct& Rec, unsigned Base) {
  if (Rec.Len == 0) return 1;
  // Base^(d-1) <= X < 2^bits, so d - 1 < bits / log2(Base).
  return BitLength(Rec) / (std::bit_width(Base) - 1) + 1;
}

void OutOfText() {
  Platform::RunError(203, "out of memory");
}

void AppendDigits(std::string& Text, const TBigStruct& Rec, unsigned Base, bool Upper) {
  const std::size_t Bound = DigitBound(Rec, Base);
  ReserveText(Text, Text.size() + Bound);
  if (Base == 10) {
    ForEachDecimalPiece(Rec, [&Text](std::string_view Piece) { Text += Piece; });
    return;
  }
  const char* Alphabet =
      Upper ? "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" : "0123456789abcdefghijklmnopqrstuvwxyz";
  // The digits are written from the right end of Bound characters, then
  // moved up to where they start.
  const std::size_t Start = Text.size();
  Text.resize(Start + Bound);
  char* const End = Text.data() + Start + Bound;
  char* P = End;
  if (std::has_single_bit(Base)) {
    const unsigned Bits = static_cast<unsigned>(std::countr_zero(Base));
    const std::size_t Total = BitLength(Rec);
    for (std::size_t Bit = 0; Bit < Total; Bit += Bits) {
      const std::size_t W = Bit / 16, Shift = Bit % 16;
      std::uint32_t V = Rec.Data[W] >> Shift;
      if (Shift + Bits > 16 && W + 1 < Rec.Len) V |= std::uint32_t{Rec.Data[W + 1]} << (16 - Shift);
      *--P = Alphabet[V & (Base - 1)];
    }
  } else {
    const Chunk C = ChunkOf(Base);
    std::size_t Count = (std::size_t{Rec.Len} + 3) / 4;
    Scratch<Limb> Work(Count);
    Limb* L = Work.Get();
    WordsToLimbs(Rec.Data, Rec.Len, L);
    while (Count > 0) {
      Limb R = 0;
      for (std::size_t I = Count; I-- > 0;)
        L[I] = DivStep(R, L[I], C.Power, R);
      while (Count > 0 && L[Count - 1] == 0)
        --Count;
      // A full chunk of digits, zeros included, except at the top.
      for (unsigned K = 0; K < C.Digits && (Count > 0 || R != 0); ++K) {
        *--P = Alphabet[R % Base];
        R /= Base;
      }
    }
  }
  Text.erase(Start, static_cast<std::size_t>(P - (Text.data() + Start)));
}

}  // namespace Detail

std::string ToString(const BigInt& X, int Base) {
  if (Base < 2 || Base > 36) {
    throw std::invalid_argument("ToString: base " + std::to_string(Base) + " is not in 2 to 36");
  }
  const TBigStruct& Rec = *X.Number;
  if (Rec.Sign == 0) return "0";
  const auto B = static_cast<unsigned>(Base);
  std::string Text;
  Detail::ReserveText(Text, Detail::DigitBound(Rec, B) + 1);
  if (Rec.Sign == -1) Text += '-';
  Detail::AppendDigits(Text, Rec, B, false);
  return Text;
}

ParseResult Parse(std::string_view Text, int Base) {
  using Detail::Limb;
  if (Base < 2 || Base > 36) return ParseResult(ParseError{ParseErrorKind::BadBase, 0});
  if (Base == 10) return Parse(Text);
  const auto B = static_cast<unsigned>(Base);
  std::int8_t Sign;
  std::string_view Digits;
  ParseError Error;
  if (!Detail::SplitSignAndDigits(Text, B, Sign, Digits, Error)) return ParseResult(Error);
  BigInt X;
  if (Digits.empty()) return ParseResult(std::move(X));
  const ParseResult TooLarge(ParseError{ParseErrorKind::TooLarge, 0});
  const unsigned FloorBits = static_cast<unsigned>(std::bit_width(B)) - 1;
  const std::size_t N = Digits.size();

  if (std::has_single_bit(B)) {
    const std::size_t Bits =
        (N - 1) * FloorBits +
        static_cast<std::size_t>(std::bit_width(Detail::DigitValue(Digits[0])));
    if (Bits > Detail::MaxBits) return TooLarge;
    const auto Len = static_cast<std::uint16_t>((Bits + 15) / 16);
    PWordArray Words = Detail::NewWords(Len);
    for (std::size_t I = 0; I < Len; ++I)
      Words[I] = 0;
    std::size_t Bit = 0;
    for (std::size_t I = N; I-- > 0; Bit += FloorBits) {
      const std::uint32_t V = std::uint32_t{Detail::DigitValue(Digits[I])} << (Bit % 16);
      Words[Bit / 16] = static_cast<std::uint16_t>(Words[Bit / 16] | V);
      if (V >> 16 != 0) Words[Bit / 16 + 1] = static_cast<std::uint16_t>(V >> 16);
    }
    Detail::Install(X, Sign, Words, Len, Len);
    return ParseResult(std::move(X));
  }

  // Base^(N-1) <= X: at least (N-1) * FloorBits bits.
  if ((N - 1) * FloorBits >= Detail::MaxBits) return TooLarge;
  const std::size_t Room = N * (FloorBits + 1) / 64 + 2;
  Detail::Scratch<Limb> Work(Room);
  Limb* L = Work.Get();
  std::size_t Count = 0;
  const Detail::Chunk C = Detail::ChunkOf(B);
  // Horner's rule a chunk at a time; the first chunk takes what is left over.
  std::size_t I = 0;
  std::size_t Take = N % C.Digits != 0 ? N % C.Digits : C.Digits;
  Limb Power = 1;
  for (std::size_t K = 0; K < Take; ++K)
    Power *= B;
  while (I < N) {
    Limb Carry = 0;
    for (std::size_t K = 0; K < Take; ++K)
      Carry = Carry * B + Detail::DigitValue(Digits[I + K]);
    I += Take;
#pragma GCC unroll 4
    for (std::size_t J = 0; J < Count; ++J) {
      const Detail::WideLimb T = static_cast<Detail::WideLimb>(L[J]) * Power + Carry;
      L[J] = static_cast<Limb>(T);
      Carry = static_cast<Limb>(T >> 64);
    }
    if (Carry != 0) L[Count++] = Carry;
    Take = C.Digits;
    Power = C.Power;
  }
  if (Detail::WordsInLimbs(L, Count) > MaxWords) return TooLarge;
  Detail::InstallLimbs(X, Sign, L, Count);
  return ParseResult(std::move(X));
}

}  // namespace BigArith
