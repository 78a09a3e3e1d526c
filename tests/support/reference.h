// An independent reference of the console program: what it must write for a
// given standard input, banner to result line, warnings included. Written
// from the token and group rules (words at blanks, at most 255 characters,
// trimmed, a sign, groups of four from the right, each group an optional run
// of spaces, sign, and decimal digits or "$" and hexadecimal digits), with
// GMP for the arithmetic; it shares no code with the library.
#pragma once

#include <gmp.h>

#include <string>
#include <string_view>

#include "support/dialogue.h"
#include "support/gmp.h"

namespace TestSupport {

namespace Reference {

inline bool Blank(unsigned char C) {
  return C == 9 || C == 10 || C == 13 || C == 32;
}

// The next word: blanks skipped, then up to 255 characters; the character
// that ends it is used up too. The end of the input ends a word.
inline std::string Word(std::string_view In, std::size_t& Pos) {
  while (Pos < In.size() && Blank(In[Pos]))
    ++Pos;
  std::string W;
  while (Pos < In.size() && W.size() < 255 && !Blank(In[Pos]))
    W += In[Pos++];
  if (Pos < In.size()) ++Pos;
  return W;
}

// One group: its digit (0..65535) and true, or its error position and false.
inline bool Group(std::string_view G, unsigned& Digit) {
  while (!G.empty() && G.back() == ' ')
    G.remove_suffix(1);
  std::size_t I = 0;
  while (I < G.size() && G[I] == ' ')
    ++I;
  const std::size_t SignAt = I;
  const bool Negative = I < G.size() && G[I] == '-';
  if (I < G.size() && (G[I] == '-' || G[I] == '+')) ++I;
  const bool Hex = I < G.size() && G[I] == '$';
  if (Hex) ++I;
  if (I == G.size()) return Digit = static_cast<unsigned>(G.size() + 1), false;
  unsigned long Value = 0;
  std::size_t TooLargeAt = 0;
  for (; I < G.size(); ++I) {
    const char C = G[I];
    int D = C >= '0' && C <= '9' ? C - '0' : -1;
    if (Hex && C >= 'A' && C <= 'F') D = C - 'A' + 10;
    if (Hex && C >= 'a' && C <= 'f') D = C - 'a' + 10;
    if (D < 0) return Digit = static_cast<unsigned>(I + 1), false;
    if (Value <= 65535) Value = Value * (Hex ? 16 : 10) + static_cast<unsigned>(D);
    if (Value > 65535 && TooLargeAt == 0) TooLargeAt = I + 1;
  }
  if (Negative && Value != 0) return Digit = static_cast<unsigned>(SignAt + 1), false;
  if (TooLargeAt != 0) return Digit = static_cast<unsigned>(TooLargeAt), false;
  return Digit = static_cast<unsigned>(Value), true;
}

// A word as a number into Z; its warnings are appended to Warnings.
inline void Number(std::string W, mpz_ptr Z, std::string& Warnings) {
  mpz_set_ui(Z, 0);
  while (!W.empty() && static_cast<unsigned char>(W.back()) <= 32)
    W.pop_back();
  std::size_t B = 0;
  while (B < W.size() && static_cast<unsigned char>(W[B]) <= 32)
    ++B;
  W = W.substr(B);
  if (W.empty()) return void(Warnings += Console::Empty);
  const bool Negative = W[0] == '-';
  if (W[0] == '-' || W[0] == '+') W = W.substr(1);
  if (W.empty()) return void(Warnings += Console::SignOnly);
  // The leftmost group takes what is left over after groups of four.
  std::size_t Len = W.size() % 4 == 0 ? 4 : W.size() % 4;
  for (std::size_t At = 0; At < W.size(); At += Len, Len = 4) {
    unsigned Digit = 0;
    if (!Group(std::string_view(W).substr(At, Len), Digit)) {
      Warnings += Console::BadGroup;
    }
    mpz_mul_ui(Z, Z, 10000);
    mpz_add_ui(Z, Z, Digit);
  }
  if (Negative) mpz_neg(Z, Z);
}

}  // namespace Reference

// Everything the console program writes to standard output for Input.
inline std::string ReferenceDialogue(std::string_view Input) {
  std::size_t Pos = 0;
  Mpz A, B, D;
  std::string WarnA, WarnB;
  Reference::Number(Reference::Word(Input, Pos), A, WarnA);
  Reference::Number(Reference::Word(Input, Pos), B, WarnB);
  mpz_gcd(D, A, B);
  return Console::Dialogue(WarnA, WarnB, "GCD (" + Dec(A) + ", " + Dec(B) + ") = " + Dec(D));
}

}  // namespace TestSupport
