/*
 * Fixes the low-level rules the request readers and writers build on: cutting and joining fields,
 * strict number and time syntax, number output and masking for logs. Most tests walk a table of
 * inputs, each with the expected result. The number readers report failure by their return value
 * instead of throwing, and they differ in what they leave in the output variable.
 */
#include "requests/ParamHelpers.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "ParamTestSupport.h"

namespace norvex {
namespace {

using paramtest::P;
using Fields = std::vector<std::string>;

TEST(SplitParamsTest, CutsAtEverySeparatorAndKeepsEmptyFields) {
  struct Case {
    const char* text;
    Fields want;
  };
  // A text with n separators has n + 1 fields, so "|" has two empty ones; the exception is the
  // empty text, which has none.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"5|", {"5", ""}},
      {"|", {"", ""}},
      {"a||b", {"a", "", "b"}},
      {"|a|", {"", "a", ""}},
  };
  for (const Case& c : cases) {
    // A count of -1 turns the count check off; the second call gives the exact count and must
    // agree.
    EXPECT_EQ(SplitParams(P(c.text), -1), c.want) << c.text;
    EXPECT_EQ(SplitParams(P(c.text), static_cast<int32_t>(c.want.size())), c.want) << c.text;
  }
}

TEST(SplitParamsTest, CountMismatchRaises) {
  struct Case {
    const char* text;
    int32_t count;
  };
  // The empty text has zero fields, not one, and the trailing separator in "a|b|" makes a third
  // field, so both miss their counts.
  for (const Case& c : {Case{"", 1}, Case{"a", 0}, Case{"a|b", 3}, Case{"a|b|", 2}}) {
    try {
      SplitParams(P(c.text), c.count);
      // Reached only if nothing was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << c.text << " count " << c.count;
    } catch (const ERequireException& e) {
      EXPECT_STREQ(e.what(), "wrong params count");
      EXPECT_EQ(e.Code(), 0);
    }
  }
}

TEST(JoinParamsTest, InverseOfSplitExceptForOneEmptyField) {
  // An empty list and a list of one empty field both join to "", which splits into no fields. That
  // is why {""} is not among the round trips below.
  EXPECT_EQ(JoinParams({}), "");
  EXPECT_EQ(JoinParams({""}), "");
  EXPECT_EQ(JoinParams({"a", "", "b"}), P("a||b"));
  EXPECT_EQ(JoinParams(Fields{"x", "", ""}), P("x||"));
  for (const Fields& f : {Fields{"a"}, Fields{"", ""}, Fields{"1", "", "z", ""}})
    EXPECT_EQ(SplitParams(JoinParams(f), -1), f);
}

TEST(TryParamToIntTest, StrictSyntax) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;  // also the value left behind on rejection
  };
  // Leading blanks, a sign and the hex prefixes $, x and 0x are allowed, but nothing may follow
  // the digits, not even a blank. A rejected text leaves what was read so far: "5kb" leaves 5, and
  // 2147483648 leaves 214748364, the value before the digit that would overflow.
  const Case cases[] = {
      {"7", true, 7},
      {"007", true, 7},
      {" 7", true, 7},
      {"  -7", true, -7},
      {"+7", true, 7},
      {"$1f", true, 31},
      {"0x1F", true, 31},
      {"x1f", true, 31},
      {"X10", true, 16},
      {"-$10", true, -16},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, std::numeric_limits<int32_t>::min()},
      {"7 ", false, 7},
      {"5kb", false, 5},
      {"-5x", false, -5},
      {"$1g", false, 1},
      {"7.0", false, 7},
      {"", false, 0},
      {"   ", false, 0},
      {"-", false, 0},
      {"0x", false, 0},
      {"$", false, 0},
      {"x", false, 0},
      {"\t7", false, 0},
      {"- 7", false, 0},
      {"2147483648", false, 214748364},
  };
  for (const Case& c : cases) {
    // The start value differs from every expected one, so the check also proves that a failed call
    // overwrites it.
    int32_t value = 12345;
    EXPECT_EQ(TryParamToInt(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(TryParamToIntTest, RangesOfTheWiderTypes) {
  int64_t i64 = 0;
  EXPECT_TRUE(TryParamToInt64("2147483648", i64));
  EXPECT_EQ(i64, 2147483648);
  EXPECT_TRUE(TryParamToInt64("-9223372036854775808", i64));
  EXPECT_EQ(i64, std::numeric_limits<int64_t>::min());
  EXPECT_FALSE(TryParamToInt64("9223372036854775808", i64));

  uint64_t u64 = 0;
  EXPECT_TRUE(TryParamToUInt64("18446744073709551615", u64));
  EXPECT_EQ(u64, std::numeric_limits<uint64_t>::max());
  // Hex digits may fill all 64 bits of the unsigned type.
  EXPECT_TRUE(TryParamToUInt64("$FFFFFFFFFFFFFFFF", u64));
  EXPECT_FALSE(TryParamToUInt64("18446744073709551616", u64));
  // A minus sign alone is no reason to refuse an unsigned number: "-0" is 0, and only a value
  // below zero fails.
  EXPECT_TRUE(TryParamToUInt64("-0", u64));
  EXPECT_EQ(u64, 0u);
  EXPECT_FALSE(TryParamToUInt64("-1", u64));
}

TEST(TryParamToByteTest, RangeAndUntouchedOnFailure) {
  struct Case {
    const char* text;
    bool ok;
    uint8_t value;
  };
  const Case cases[] = {
      {"0", true, 0},     {"255", true, 255}, {"$ff", true, 255}, {" 1", true, 1},
      {"256", false, 99}, {"-1", false, 99},  {"1x", false, 99},  {"", false, 99},
  };
  for (const Case& c : cases) {
    // Unlike the int reader, this one writes only on success, so 99 must survive each rejected
    // text.
    uint8_t value = 99;
    EXPECT_EQ(TryParamToByte(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(TryParamToFloatTest, InvariantSyntaxOnly) {
  struct Case {
    const char* text;
    bool ok;
    long double value;
  };
  // Stricter than the integer syntax: no leading blank, no hex, no comma in any role. An exponent
  // needs digits, and a number too large for the type is refused instead of becoming infinity.
  const Case cases[] = {
      {"1.5", true, 1.5L}, {"15E-1", true, 1.5L}, {"15e-1", true, 1.5L},  {"-2", true, -2.0L},
      {"+.5", true, 0.5L}, {"5.", true, 5.0L},    {"1e+2", true, 100.0L}, {"0", true, 0.0L},
      {"1,5", false, 0},   {"1.234,5", false, 0}, {"1,234.5", false, 0},  {"", false, 0},
      {".", false, 0},     {"-", false, 0},       {"1e", false, 0},       {"1e+", false, 0},
      {" 1", false, 0},    {"1 ", false, 0},      {"inf", false, 0},      {"nan", false, 0},
      {"0x1p3", false, 0}, {"1e99999", false, 0}, {"--1", false, 0},
  };
  for (const Case& c : cases) {
    long double value = 0;
    EXPECT_EQ(TryParamToFloat(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  // Correctly rounded in extended precision: the same value on every node.
  long double tenth = 0;
  // A reader that went through double would miss this value wherever long double is wider.
  ASSERT_TRUE(TryParamToFloat("0.1", tenth));
  EXPECT_EQ(tenth, 0.1L);
}

TEST(TryParamToUnixTimeTest, SecondsOrIso8601) {
  struct Case {
    const char* text;
    bool ok;
    int64_t seconds;
  };
  // The offset is taken off: 00:13:20 at +02:00 is 22:13:20 UTC on the day before. ISO years run
  // from 0001 to 9999, while plain seconds may be negative.
  const Case cases[] = {
      {"1700000000", true, 1700000000},
      {"2023-11-14T22:13:20Z", true, 1700000000},
      {"2023-11-14T22:13:20.000Z", true, 1700000000},
      {"2023-11-15T00:13:20+02:00", true, 1700000000},
      {"-1", true, -1},
      {"0", true, 0},
      {"yesterday", false, 0},
      {"", false, 0},
      {"2023-13-14T22:13:20Z", false, 0},
      // Years the time writer gives far moments are no ISO 8601 text from outside.
      {"12345-01-01T00:00:00Z", false, 0},
      {"-0001-01-01T00:00:00Z", false, 0},
      {"0000-01-01T00:00:00Z", false, 0},
      {"0001-01-01T00:00:00Z", true, -62135596800},
      {"9999-12-31T23:59:59Z", true, 253402300799},
  };
  for (const Case& c : cases) {
    TUnixTime value{};
    EXPECT_EQ(TryParamToUnixTime(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value.Data, c.seconds) << c.text;
    }
  }
}

TEST(FloatToParamTest, FixedFractionDigitsWithPoint) {
  struct Case {
    long double value;
    int32_t digits;
    const char* want;
  };
  // Digits beyond the limit are cut, not rounded: 1000.009 with two digits is 1000.00, and 1.5
  // with none is 1. Trailing zeros then go, along with a point left bare.
  const Case cases[] = {
      {1000.5L, 2, "1000.5"},
      {1000.009L, 2, "1000"},
      {0.12345L, 4, "0.1234"},
      {0.5L, 10, "0.5"},
      {-1.5L, 2, "-1.5"},
      {1.5L, 0, "1"},
      {123456789.0L, 10, "123456789"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToParam(c.value, c.digits), c.want) << c.want;
}

TEST(MaskParamsTest, HidesOneFieldAndJoinsWithBlanks) {
  // The index counts from 0, unlike the field numbers in the request tests. One past the last
  // field hides nothing, and an empty field is masked like a filled one.
  EXPECT_EQ(MaskParams(P("a@b.c|secret|7"), 1), "a@b.c ****** 7");
  EXPECT_EQ(MaskParams(P("a|b|c"), 3), "a b c");
  EXPECT_EQ(MaskParams(P("a|b|c"), kNoMask), "a b c");
  EXPECT_EQ(MaskParams(P("a||"), 2), "a  ******");
  EXPECT_EQ(MaskParams("", 0), "");
}

}  // namespace
}  // namespace norvex
