// A number laid out as text: the common part of stream output and
// std::format.
#include "bigarith/layout.h"

#include <algorithm>

#include "bigarith/cxx.h"
#include "bigarith/radix.h"

namespace BigArith {

namespace Detail {

std::string LayOut(const BigInt& X, const Layout& L) {
  const TBigStruct& Rec = *X.Number;
  std::string Text;
  // One allocation: room for everything, the padding included.
  ReserveText(Text, std::max(1 + L.Prefix.size() + DigitBound(Rec, L.Base), L.Width));
  if (Rec.Sign == -1) {
    Text += '-';
  } else if (L.Plus != 0) {
    Text += L.Plus;
  }
  // Head is the offset where AfterPrefix padding goes in: just after the sign, or past the prefix
  // too when PadAfterPrefix is set. For -255 in base 16 with prefix 0x, width 8 and fill 0, Head
  // is 3 and the text becomes -0x000ff.
  std::size_t Head = Text.size();
  Text += L.Prefix;
  if (L.PadAfterPrefix) Head = Text.size();
  if (Rec.Sign == 0) {
    Text += '0';
  } else {
    AppendDigits(Text, Rec, L.Base, L.Upper);
  }
  // The width is a minimum: longer text is left whole. An odd N under Center puts the extra
  // character after the text, so 3 gives 1 before and 2 after.
  if (Text.size() < L.Width) {
    const std::size_t N = L.Width - Text.size();
    switch (L.Pad) {
      case Layout::Padding::Left:
        Text.append(N, L.Fill);
        break;
      case Layout::Padding::Right:
        Text.insert(0, N, L.Fill);
        break;
      case Layout::Padding::Center:
        Text.insert(0, N / 2, L.Fill);
        Text.append(N - N / 2, L.Fill);
        break;
      case Layout::Padding::AfterPrefix:
        Text.insert(Head, N, L.Fill);
        break;
    }
  }
  return Text;
}

std::string FormatText(const BigInt& X, const FormatOptions& Opt) {
  Layout L;
  const bool Upper = Opt.Type == 'X' || Opt.Type == 'B';
  switch (Opt.Type) {
    case 'b':
    case 'B':
      L.Base = 2;
      break;
    case 'o':
      L.Base = 8;
      break;
    case 'x':
    case 'X':
      L.Base = 16;
      break;
    default:
      L.Base = 10;
  }
  L.Upper = Upper;
  // A '-' asks for a sign on negative numbers alone, which LayOut writes whatever Plus is.
  L.Plus = Opt.Sign == '-' ? 0 : Opt.Sign;
  if (Opt.Alternate) {
    if (L.Base == 2) L.Prefix = Upper ? "0B" : "0b";
    if (L.Base == 16) L.Prefix = Upper ? "0X" : "0x";
    // Octal zero takes no prefix, since its one digit is already the 0 and would come out as 00.
    if (L.Base == 8 && !X.IsZero()) L.Prefix = "0";
  }
  L.Width = Opt.Width;
  using Alignment = FormatOptions::Alignment;
  // ZeroPad counts only when no alignment was given; an explicit one wins and pads with Opt.Fill.
  if (Opt.Align == Alignment::Default && Opt.ZeroPad) {
    L.Fill = '0';
    L.Pad = Layout::Padding::AfterPrefix;
  } else {
    L.Fill = Opt.Fill;
    L.Pad = Opt.Align == Alignment::Left     ? Layout::Padding::Left
            : Opt.Align == Alignment::Center ? Layout::Padding::Center
                                             : Layout::Padding::Right;
  }
  return LayOut(X, L);
}

}  // namespace Detail

}  // namespace BigArith
