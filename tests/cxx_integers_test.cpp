// BigInt and the built-in integers: construction and assignment, checked
// conversion back, mixed comparison, operator bool, AssignWord's range, hash.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "bigarith/cxx.h"
#include "support/capture.h"
#include "support/ledger.h"
#include "support/numbers.h"

namespace {

using BigArith::BigInt;
using BigArith::ToInteger;
using BigArith::ToString;

class CxxIntegersTest : public TestSupport::LedgerChecked {};

// The expected text, made without any BigInt. The signedness branch matters at the top of the
// range: UINT64_MAX taken through long long would print as -1.
template <class T>
std::string Decimal(T V) {
  if constexpr (std::is_signed_v<T>) {
    return std::to_string(static_cast<long long>(V));
  } else {
    return std::to_string(static_cast<unsigned long long>(V));
  }
}

// Construction and assignment from the ends and the middle of a type's
// range give exactly its value, in a well-formed record.
template <class T>
void CheckConstruction() {
  using L = std::numeric_limits<T>;
  // The casts undo the promotion to int that arithmetic on narrow types brings; a braced list in a
  // range-for needs one element type. For signed char the values are -128, -127, 0, 1, 63, 126 and
  // 127; for an unsigned type the first two are 0 and 1 again.
  for (T V : {L::min(), static_cast<T>(L::min() + 1), T{0}, T{1}, static_cast<T>(L::max() / 2),
              static_cast<T>(L::max() - 1), L::max()}) {
    const BigInt X = V;  // implicit
    EXPECT_EQ(ToString(X), Decimal(V)) << typeid(T).name();
    EXPECT_TRUE(TestSupport::WellFormed(X));
    BigInt Y;
    // Y starts out negative and longer than 64 bits, so a sign or high words left behind by the
    // assignment would show in its text.
    Y.AssignString("-123456789012345678901234567890");
    const BigInt Other = Y;  // shares Y's record: the assignment must not change it
    Y = V;
    EXPECT_EQ(ToString(Y), Decimal(V));
    EXPECT_TRUE(TestSupport::WellFormed(Y));
    EXPECT_EQ(ToString(Other), "-123456789012345678901234567890");
    // ToInteger gives an optional, and an empty one compares unequal to V, so a refused conversion
    // fails here as well as a wrong value.
    EXPECT_EQ(ToInteger<T>(X), V);
  }
}

TEST_F(CxxIntegersTest, EveryBuiltinTypeConvertsExactly) {
  CheckConstruction<signed char>();
  CheckConstruction<unsigned char>();
  CheckConstruction<char>();
  CheckConstruction<short>();
  CheckConstruction<unsigned short>();
  CheckConstruction<int>();
  CheckConstruction<unsigned>();
  CheckConstruction<long>();
  CheckConstruction<unsigned long>();
  CheckConstruction<long long>();
  CheckConstruction<unsigned long long>();
  CheckConstruction<wchar_t>();
  CheckConstruction<char8_t>();
  CheckConstruction<char16_t>();
  CheckConstruction<char32_t>();
  // Both 64-bit ends once more with their digits written out, so that this check does not rest on
  // Decimal.
  EXPECT_EQ(ToString(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(ToString(UINT64_MAX), "18446744073709551615");
  // bool is not a number here, and operator bool is explicit.
  static_assert(!std::is_convertible_v<bool, BigInt>);
  static_assert(!std::is_convertible_v<BigInt, bool>);
  // is_constructible accepts an explicit conversion where is_convertible asks for an implicit one,
  // so the two assertions hold together only while operator bool is explicit.
  static_assert(std::is_constructible_v<bool, BigInt>);
}

TEST_F(CxxIntegersTest, OperatorBoolIsFalseExactlyForZero) {
  EXPECT_FALSE(static_cast<bool>(BigInt()));
  EXPECT_FALSE(static_cast<bool>(BigInt(0)));
  EXPECT_TRUE(static_cast<bool>(BigInt(-1)));
  EXPECT_TRUE(static_cast<bool>(BigInt(UINT64_MAX)));
  BigInt Big;
  // 10^32 is a multiple of 2^32, so its lowest 32 bits are zero; a test of the low word alone
  // would call it zero.
  Big.AssignString("100000000000000000000000000000000");
  // The condition of ?: converts to bool contextually, which reaches an explicit operator without
  // a cast.
  EXPECT_TRUE(Big ? true : false);
}

// The values one beyond the ends of every range, written out.
TEST_F(CxxIntegersTest, ToIntegerIsEmptyExactlyOutsideTheRange) {
  // Going through text lets the cases below name values that no built-in type holds; text that
  // does not parse throws and fails the test.
  auto From = [](const char* Text) { return BigArith::ParseOrThrow(Text); };
  // int8
  EXPECT_EQ(ToInteger<std::int8_t>(From("-128")), -128);
  EXPECT_EQ(ToInteger<std::int8_t>(From("127")), 127);
  EXPECT_FALSE(ToInteger<std::int8_t>(From("-129")));
  EXPECT_FALSE(ToInteger<std::int8_t>(From("128")));
  EXPECT_EQ(ToInteger<std::uint8_t>(From("255")), 255);
  EXPECT_FALSE(ToInteger<std::uint8_t>(From("256")));
  // A negative value must be refused for an unsigned type, not wrapped round to 255.
  EXPECT_FALSE(ToInteger<std::uint8_t>(From("-1")));
  // int16
  EXPECT_EQ(ToInteger<std::int16_t>(From("-32768")), -32768);
  EXPECT_FALSE(ToInteger<std::int16_t>(From("-32769")));
  EXPECT_FALSE(ToInteger<std::int16_t>(From("32768")));
  EXPECT_EQ(ToInteger<std::uint16_t>(From("65535")), 65535);
  EXPECT_FALSE(ToInteger<std::uint16_t>(From("65536")));
  // int32
  EXPECT_EQ(ToInteger<std::int32_t>(From("-2147483648")), INT32_MIN);
  EXPECT_FALSE(ToInteger<std::int32_t>(From("-2147483649")));
  EXPECT_FALSE(ToInteger<std::int32_t>(From("2147483648")));
  EXPECT_EQ(ToInteger<std::uint32_t>(From("4294967295")), UINT32_MAX);
  EXPECT_FALSE(ToInteger<std::uint32_t>(From("4294967296")));
  // int64: exact at both ends, the magnitude 2^63 only for the negative one
  EXPECT_EQ(ToInteger<std::int64_t>(From("-9223372036854775808")), INT64_MIN);
  EXPECT_EQ(ToInteger<std::int64_t>(From("9223372036854775807")), INT64_MAX);
  EXPECT_FALSE(ToInteger<std::int64_t>(From("-9223372036854775809")));
  EXPECT_FALSE(ToInteger<std::int64_t>(From("9223372036854775808")));
  EXPECT_EQ(ToInteger<std::uint64_t>(From("18446744073709551615")), UINT64_MAX);
  EXPECT_FALSE(ToInteger<std::uint64_t>(From("18446744073709551616")));
  // The magnitude fits 64 bits, so only the sign rules this out; wrapped modulo 2^64 it would come
  // out as 1.
  EXPECT_FALSE(ToInteger<std::uint64_t>(From("-18446744073709551615")));
  // -2^64 has only zeros in its low 64 bits, so a conversion that looked no further would give 0.
  EXPECT_FALSE(ToInteger<std::int64_t>(From("-18446744073709551616")));
  EXPECT_FALSE(ToInteger<std::uint64_t>(From("-1")));
  // More than four words, whatever the low words say
  EXPECT_FALSE(ToInteger<std::uint64_t>(From("36893488147419103232")));  // 2^65
  // This is -2^128, again with all its low 64 bits zero.
  EXPECT_FALSE(ToInteger<std::int64_t>(From("-340282366920938463463374607431768211456")));
  EXPECT_EQ(ToInteger<int>(BigArith::Zero), 0);
  EXPECT_EQ(ToInteger<unsigned>(BigArith::MinusOne), std::nullopt);
  EXPECT_EQ(ToInteger<char>(From("65")), 'A');
}

// Mixed comparison against the same comparison of two BigInts, both ways
// round, across the 64-bit ends.
TEST_F(CxxIntegersTest, MixedComparisonAgreesWithBigIntComparison) {
  const char* Texts[] = {"-340282366920938463463374607431768211456",
                         "-18446744073709551616",
                         "-18446744073709551615",
                         "-9223372036854775809",
                         "-9223372036854775808",
                         "-65536",
                         "-1",
                         "0",
                         "1",
                         "5",
                         "65535",
                         "9223372036854775807",
                         "9223372036854775808",
                         "18446744073709551615",
                         "18446744073709551616",
                         "340282366920938463463374607431768211456"};
  const long long Signed[] = {INT64_MIN, INT64_MIN + 1, -65536, -1, 0, 1, 5, 65535, INT64_MAX};
  // The last two reread as signed would be INT64_MIN and -1, both of which are among the texts, so
  // a comparison that lost the signedness would report them equal.
  const unsigned long long Unsigned[] = {0, 1, 5, 65536, 1ull << 63, UINT64_MAX};
  for (const char* T : Texts) {
    const BigInt A = BigArith::ParseOrThrow(T);
    for (long long V : Signed) {
      // V goes through its decimal text, so the reference result uses neither the mixed comparison
      // nor the conversion from a built-in integer.
      const int Want = BigArith::Compare(A, BigArith::ParseOrThrow(std::to_string(V)));
      EXPECT_EQ(BigArith::Compare(A, V), Want) << T << " " << V;
      EXPECT_EQ(A == V, Want == 0);
      EXPECT_EQ(V == A, Want == 0);
      EXPECT_EQ(A < V, Want < 0);
      // The macro's two arguments are V < A and Want > 0, whatever the spacing suggests: Want is
      // A's order against V, so V is the smaller exactly when Want is positive.
      EXPECT_EQ(V<A, Want> 0) << T << " " << V;
      EXPECT_EQ(V >= A, Want <= 0);
    }
    for (unsigned long long V : Unsigned) {
      const int Want = BigArith::Compare(A, BigArith::ParseOrThrow(std::to_string(V)));
      EXPECT_EQ(BigArith::Compare(A, V), Want) << T << " " << V;
      EXPECT_EQ(V > A, Want < 0);
      EXPECT_EQ(A != V, Want != 0);
    }
  }
  const BigInt Five = 5;
  EXPECT_TRUE(1 < Five);
  EXPECT_TRUE(Five == 5);
  EXPECT_TRUE(Five == static_cast<unsigned char>(5));
  EXPECT_TRUE(-1 < BigArith::Zero);
}

// AssignWord of a wider type keeps AssignWord(5) and refuses a value it
// would have cut (70000 used to give 4464).
TEST_F(CxxIntegersTest, AssignWordTakesOnlyWhatAWordHolds) {
  BigInt X;
  X.AssignWord(5);
  EXPECT_EQ(ToString(X), "5");
  X.AssignWord(65535);
  EXPECT_EQ(ToString(X), "65535");
  X.AssignWord(std::uint16_t{7});
  EXPECT_EQ(ToString(X), "7");
  X.AssignWord(0L);
  EXPECT_TRUE(X.IsZero());
  EXPECT_TRUE(TestSupport::WellFormed(X));
  // Cut to 16 bits, these would pass as 4464, 0, 65535, 0 and 0.
  for (long long Bad : {70000LL, 65536LL, -1LL, -65536LL, LLONG_MIN}) {
    // The 9 is stored before each refused call so that the check below can tell an untouched X
    // from one that was overwritten.
    X.AssignWord(9);
    TestSupport::HookCapture Capture;
    X.AssignWord(Bad);  // the replaced FatalError returns
    EXPECT_EQ(Capture.Texts("FatalError"), std::vector<std::string>{"Word out of range"}) << Bad;
    EXPECT_EQ(ToString(X), "9") << Bad;
  }
  TestSupport::HookCapture Capture;
  X.AssignWord(70000u);
  // The check covers narrow signed types too: -1 in a short would otherwise become the word 65535.
  X.AssignWord(static_cast<short>(-1));
  EXPECT_EQ(Capture.Texts("FatalError").size(), 2u);
  X.AssignWord(static_cast<unsigned char>(200));
  X.AssignWord(true);
  EXPECT_EQ(ToString(X), "1");
  // The count is still two, so the 200 and the true just above were accepted without a report.
  // Unlike construction, AssignWord does take a bool.
  EXPECT_EQ(Capture.Texts("FatalError").size(), 2u);
}

TEST_F(CxxIntegersTest, AssignWordOutOfRangeEndsTheProgramWithTheDefaultHook) {
  // No HookCapture is in place here, so the default hook runs. The statement executes in a child
  // process, which must exit with status 1; an AssignWord that returned would fail the test.
  EXPECT_EXIT(
      {
        BigInt X;
        X.AssignWord(70000);
      },
      ::testing::ExitedWithCode(1), "");
}

// Equal values hash equal whatever records hold them; different values
// hardly ever collide.
TEST_F(CxxIntegersTest, HashFollowsTheValue) {
  const std::hash<BigInt> H;
  BigInt A;
  A.AssignString("123456789012345678901234567890");
  const BigInt Shared = A;
  const BigInt Parsed = BigArith::ParseOrThrow("123456789012345678901234567890");
  BigInt Roomy;  // the same words in an array with room to spare
  {
    // The value lies between 2^96 and 2^97 and so needs seven words of the twelve. The loop sets
    // only the first Len of them; a hash that ran over the whole capacity could differ from A's.
    BigArith::PWordArray P = BigArith::Detail::NewWords(12);
    for (std::size_t I = 0; I < A.Number->Len; ++I)
      P[I] = A.Number->Data[I];
    Roomy._NewNumber(1, P, A.Number->Len, 12);
  }
  EXPECT_EQ(H(A), H(Shared));
  EXPECT_EQ(H(A), H(Parsed));
  EXPECT_EQ(H(A), H(Roomy));
  BigInt Negative;
  BigArith::Minus(Negative, A);
  // The magnitudes are the same, so the sign has to enter the hash.
  EXPECT_NE(H(A), H(Negative));
  EXPECT_EQ(H(BigInt()), H(BigArith::Zero));
  EXPECT_EQ(H(BigInt(-7)), H(BigArith::ParseOrThrow("-7")));

  // Small values of both signs, and values that differ in one high word.
  std::unordered_set<std::size_t> Seen;
  std::size_t Count = 0;
  for (long long V = -20000; V <= 20000; ++V, ++Count)
    Seen.insert(H(BigInt(V)));
  // The powers 10^30 to 10^93, each ending in at least 30 zero bits, so a hash drawn from the
  // lowest word alone would make them collide.
  for (unsigned K = 0; K < 64; ++K, ++Count)
    Seen.insert(H(BigArith::ParseOrThrow("1" + std::string(30 + K, '0'))));
  // Count is 40001 small values plus 64 powers, 40065 in all and no two equal, so the sizes match
  // only if not one pair collides.
  EXPECT_EQ(Seen.size(), Count);

  std::unordered_map<BigInt, int> Map;
  Map[A] = 1;
  // Parsed equals A in a record of its own, so it must find A's entry and raise it to 2 instead of
  // adding a third key.
  Map[Parsed] += 1;
  Map[BigInt(5)] = 5;
  // The size is checked before the lookup below, because operator[] inserts a key it does not
  // find.
  EXPECT_EQ(Map.size(), 2u);
  EXPECT_EQ(Map[Shared], 2);
}

}  // namespace
