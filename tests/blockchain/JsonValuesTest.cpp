/*
 * Checks how stored ledger values become JSON: times, floats, scaled integers, fixed-size texts
 * and raw bytes, and how passwords are masked in request parameters. Values without a proper text
 * or number form get a fallback instead of an exception: a time out of range stays a number, a
 * float that is not finite becomes null, and a broken UTF-16 unit becomes the replacement
 * character.
 */
#include "blockchain/JsonValues.h"

#include <gtest/gtest.h>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

namespace norvex {
namespace {

TEST(JsonValuesTest, Times) {
  struct Case {
    int64_t Time;
    TJson Expected;
  };
  // The second before the epoch belongs to the previous day, so splitting into days has to round
  // down, not towards zero.
  const Case cases[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {1709647629, "2024-03-05T14:07:09.000Z"},
      {-1, "1969-12-31T23:59:59.000Z"},
      {-62135596800, "0001-01-01T00:00:00.000Z"},
      {253402300799, "9999-12-31T23:59:59.000Z"},
      // Outside what the text form can hold: the number itself, never an exception.
      {253402300800, 253402300800},
      {-62135596801, -62135596801},
      {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max()},
      {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonTime(c.Time), c.Expected) << c.Time;
}

TEST(JsonValuesTest, FloatsKeepFifteenDigits) {
  EXPECT_EQ(JsonFloat(static_cast<double>(0.1f)).dump(), "0.100000001490116");
  EXPECT_EQ(JsonFloat(1e18L).get<double>(), 1e18);
  EXPECT_EQ(JsonFloat(0).dump(), "0.0");
  EXPECT_TRUE(JsonFloat(std::numeric_limits<long double>::infinity()).is_null());
  // Percentages with ten decimals.
  EXPECT_EQ(JsonScaled(10000000000u).get<double>(), 1.0);
  // 25,000,000 / 10^10 = 0.0025.
  EXPECT_EQ(JsonScaled(25000000u).get<double>(), 0.0025);
  EXPECT_EQ(JsonScaled(UINT64_MAX).get<double>(), 1844674407.37096);
  // A price stored as a 32-bit float reads as the decimal that was meant.
  EXPECT_EQ(JsonFiatPrice(0.1f).dump(), "0.1");
  EXPECT_EQ(JsonFiatPrice(19.99f).dump(), "19.99");
  EXPECT_EQ(JsonFiatPrice(0.0078125f).dump(), "0.007812");  // 7812.5 millionths: ties to even
  // 23437.5 millionths, an exact tie as well; here the even neighbour lies above.
  EXPECT_EQ(JsonFiatPrice(0.0234375f).dump(), "0.023438");
  EXPECT_TRUE(JsonFiatPrice(std::numeric_limits<float>::quiet_NaN()).is_null());
}

TEST(JsonValuesTest, TextsNeverThrowAndDumpAsValidUtf8) {
  const char16_t name[8] = {u'N', u'o', 0xD800, u'x', 0, u'y', 0, 0};  // lone surrogate, then zero
  EXPECT_EQ(JsonText16(name), "No\xEF\xBF\xBDx");
  const char16_t full[3] = {u'a', u'b', u'c'};  // no zero: all units
  EXPECT_EQ(JsonText16(full), "abc");

  const uint8_t identity[6] = {'i', 0xE9, 0x81, 0, 'z', 0};
  EXPECT_EQ(JsonIdText(identity), "i\xC3\xA9\xC2\x81");  // 1252: é; unassigned 0x81 -> U+0081
  // The id text ends at the first zero, whereas this form drops only the trailing ones. The result
  // has seven bytes because é and U+0081 take two each in UTF-8.
  EXPECT_EQ(JsonAnsiText(identity), std::string("i\xC3\xA9\xC2\x81\0z", 7));
  EXPECT_NO_THROW((void)JsonAnsiText(identity).dump());

  uint8_t key[32] = {};
  std::memcpy(key, "twenty-bytes-of-key", 20);
  // The zeros at the end stay part of the text, unless the first byte is zero, which makes the
  // whole text empty.
  EXPECT_EQ(JsonRawAnsiText(key).get<std::string>().size(), 32u);
  key[0] = 0;
  EXPECT_EQ(JsonRawAnsiText(key), "");
  const uint8_t hash[3] = {0x00, 0xAB, 0x0F};
  EXPECT_EQ(JsonHex(hash), "00ab0f");
}

TEST(JsonValuesTest, PasswordsAreMasked) {
  // Parameters are joined by the byte 0x01. The second one is replaced by six asterisks whatever
  // its length, even when empty.
  struct Case {
    const char *Contract, *Method;
    std::string Params, Expected;
  };
  // Some literals are split after \x01 because a hex escape takes every hex digit that follows:
  // "\x01c" would be one character. The contract name is compared with its case, so accounts is
  // left unmasked.
  const Case cases[] = {
      {"Accounts", "SignInto", "mail\x01secret", "mail\x01******"},
      {"Accounts", "RegistrationLight",
       "a\x01pw\x01"
       "c",
       "a\x01******\x01"
       "c"},
      {"Accounts", "SignInto", "a\x01", "a\x01******"},
      {"Accounts", "SignInto",
       "a\x01\x01"
       "c",
       "a\x01******\x01"
       "c"},
      // One parameter only, another method, another contract: unchanged.
      {"Accounts", "SignInto", "a", "a"},
      {"Accounts", "SignInto", "", ""},
      {"Accounts", "Transfer",
       "a\x01"
       "b",
       "a\x01"
       "b"},
      {"Token", "SignInto",
       "a\x01"
       "b",
       "a\x01"
       "b"},
      {"accounts", "SignInto",
       "a\x01"
       "b",
       "a\x01"
       "b"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MaskRequestParams(c.Contract, c.Method, c.Params), c.Expected) << c.Params;
}

}  // namespace
}  // namespace norvex
