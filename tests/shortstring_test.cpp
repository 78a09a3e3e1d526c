// Short strings and their helpers.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "bigarith/shortstring.h"

namespace {

using BigArith::LeftPadCh;
using BigArith::Long2Str;
using BigArith::ShortString;
using BigArith::Str2Word;
using BigArith::Trim;

// Storage stops at 255 characters: of the 300 given, the last 45 are dropped without an error,
// while Append on a full string reports false.
TEST(ShortStringType, KeepsAtMost255UnsignedCharacters) {
  ShortString S(std::string(300, 'x'));
  EXPECT_EQ(S.Length(), 255u);
  EXPECT_FALSE(S.Append('y'));
  ShortString H("\xff");
  EXPECT_EQ(H[1], 255);
  EXPECT_GT(H[1], 32) << "high bytes must not compare as negative";
  // Copy takes a start position counted from 1 and a length; a length running past the end is cut,
  // so Copy(3, 9) of "abc" gives just "c".
  EXPECT_EQ(ShortString("abcdef").Copy(2, 3).View(), "bcd");
  EXPECT_EQ(ShortString("abc").Copy(3, 9).View(), "c");
}

TEST(TrimHelper, RemovesCodes32AndBelowAtBothEndsOnly) {
  struct Case {
    std::string In, Out;
  };
  // The "\0a\0" case passes its length, since a plain literal would end at the first NUL. Bytes
  // 0xa0 and 0xff must stay, which fails if characters compare as signed.
  for (const Case& C : {Case{"  12  ", "12"}, Case{"\t\r\n+00012 \x1a\x1a", "+00012"},
                        Case{"1 2", "1 2"}, Case{" \x01\x1f ", ""}, Case{"", ""},
                        Case{"\xa0x\xff", "\xa0x\xff"}, Case{std::string("\0a\0", 3), "a"}}) {
    EXPECT_EQ(std::string(Trim(ShortString(C.In)).View()), C.Out) << C.In;
  }
}

struct GroupCase {
  const char* Text;
  bool Ok;
  // Positions count from 1 and may lie one past the end: "+" gives 2 because a digit is still
  // wanted there.
  std::uint16_t Value;  // the value, or the error position
};

TEST(Str2WordHelper, GroupConversion) {
  const GroupCase Cases[] = {
      {"1234", true, 1234},
      {"0000", true, 0},
      {"   7", true, 7},
      {"7   ", true, 7},
      {"+12", true, 12},
      {"$FF", true, 255},
      {"$fff", true, 4095},
      {"+$a", true, 10},
      {"-000", true, 0},
      {"-0", true, 0},
      {" 234", true, 234},
      {"65535", true, 65535},
      {"", false, 1},
      {"    ", false, 1},
      {"+", false, 2},
      {"-", false, 2},
      {"$", false, 2},
      {" +$", false, 4},
      {"2a45", false, 2},
      {"12 3", false, 3},
      {"x", false, 1},
      {"$G", false, 2},
      {"+-1", false, 2},
      {"1+", false, 2},
      {"\t1", false, 1},
      {"65536", false, 5},
      {"$FFFFF", false, 6},
      // A character the conversion cannot use is found past a value that is
      // already too large.
      {"70000a", false, 6},
      {"99999999999x", false, 12},
      // A value below zero fails at the position of its "-".
      {"-345", false, 1},
      {" -23", false, 2},
      {"-$FF", false, 1},
      {"-1", false, 1},
      {"-65536", false, 1},
      {"-$10000", false, 1},
      {"-70000a", false, 7},
  };
  for (const GroupCase& C : Cases) {
    std::uint16_t I = 0xAAAA;
    EXPECT_EQ(Str2Word(C.Text, I), C.Ok) << '"' << C.Text << '"';
    EXPECT_EQ(I, C.Value) << '"' << C.Text << '"';
  }
}

TEST(Long2StrHelper, DecimalText) {
  struct Case {
    std::int32_t L;
    const char* Text;
  };
  // INT32_MIN is the edge case: its magnitude, 2147483648, does not fit in an int32_t, so negating
  // it first would overflow.
  for (const Case& C : {Case{0, "0"}, Case{7, "7"}, Case{-7, "-7"}, Case{9999, "9999"},
                        Case{INT32_MAX, "2147483647"}, Case{INT32_MIN, "-2147483648"}}) {
    EXPECT_EQ(Long2Str(C.L).View(), C.Text);
  }
}

// Len is a minimum width: "12345" padded to 4 comes back whole, not cut. The last case fills a
// string to its 255-character capacity.
TEST(LeftPadChHelper, PadsOnTheLeftToExactlyLen) {
  EXPECT_EQ(LeftPadCh("7", '0', 4).View(), "0007");
  EXPECT_EQ(LeftPadCh("", '*', 2).View(), "**");
  EXPECT_EQ(LeftPadCh("1234", '0', 4).View(), "1234");
  EXPECT_EQ(LeftPadCh("12345", '0', 4).View(), "12345");
  EXPECT_EQ(LeftPadCh("x", ' ', 255).Length(), 255u);
}

}  // namespace
