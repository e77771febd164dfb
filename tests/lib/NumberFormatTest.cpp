/*
 * Pins how numbers become text and how text becomes numbers: cutting to a number of digits, the
 * percent and dollar forms, and the parser with its variants for defaults. The separator is passed
 * in, taken from the local settings or fixed as a point, and the process locale has no say in it.
 * Settings and locale are shared by the process, so the tests that change them use a fixture that
 * puts them back.
 */
#include "lib/NumberFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "lib/ConvertError.h"

namespace norvex {
namespace {

TEST(FloatToStrDigitsTest, RoundsTwiceThenCuts) {
  struct Case {
    long double value;
    uint8_t digits;
    const char* want;
  };
  // The value is first rounded to 16 significant digits, then to some places beyond those asked
  // for, and only then cut. With two digits, 1.999 becomes 1.9990 and is cut to 1.99, while
  // 1.999999 becomes 2.0000 and gives 2. With six digits the second rounding must be finer than
  // four places, or 0.000123 would be lost. Zeros at the end of the fraction are dropped, and the
  // separator with them.
  const Case cases[] = {
      {1234.5678L, 2, "1234.56"},
      {1.999L, 2, "1.99"},
      {1.999999L, 2, "2"},  // rounded at four places to 2.0000 first
      {100.5L, 0, "100"},
      {0.05L, 2, "0.05"},
      {-1.5L, 2, "-1.5"},
      {-0.001L, 2, "0"},  // no sign on zero
      {0.0L, 0, "0"},
      {0.0L, 8, "0"},
      {-0.0L, 2, "0"},
      {0.004L, 2, "0"},
      {0.009L, 2, "0"},  // rounding at four places does not carry into the second
      {0.0996L, 2, "0.09"},
      {0.09996L, 2, "0.1"},                                  // carries: 0.1000
      {1.5L, 0, "1"},                                        // cut, not rounded
      {12345678901234567890.0L, 0, "12345678901234570000"},  // 16 significant digits
      {1e21L, 0, "1000000000000000000000"},
      {0.000123L, 6, "0.000123"},
      {123.0L, 2, "123"},
      {10.0L, 2, "10"},
      {0.1L, 1, "0.1"},
      {99.995L, 2, "99.99"},  // 99.9950 at four places, cut at two
      {99.99996L, 2, "100"},
      {0.29L, 2, "0.29"},  // from the decimal form, not a truncated x * 100
      {123456789012.345678L, 4, "123456789012.3457"},  // the 16-digit rounding decides
      {0.00001L, 5, "0.00001"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FloatToStrDigits(c.value, c.digits, '.'), c.want) << static_cast<double>(c.value);
}

TEST(FloatToStrDigitsTest, NonFiniteGivesZero) {
  // The text is the same as for a real zero, so a caller that must tell them apart has to test the
  // value first.
  EXPECT_EQ(FloatToStrDigits(std::numeric_limits<long double>::quiet_NaN(), 2, '.'), "0");
  EXPECT_EQ(FloatToStrDigits(std::numeric_limits<long double>::infinity(), 2, '.'), "0");
  EXPECT_EQ(FloatToStrDigits(-std::numeric_limits<long double>::infinity(), 2, '.'), "0");
}

// Screens take the separator from the settings; requests never do, whatever the process locale.
class LocalSettingsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Runs after a failed or skipped test too, so neither the comma nor the locale reaches the
    // next one.
    SetLocalFormatSettings(TFormatSettings{'.'});
    std::setlocale(LC_ALL, "C");
  }
};

TEST_F(LocalSettingsTest, SeparatorComesFromSettingsOnly) {
  SetLocalFormatSettings(TFormatSettings{','});
  EXPECT_EQ(FloatToStrDigitsLocal(2.25L, 2), "2,25");
  EXPECT_EQ(FloatToStrDigitsInvariant(2.25L, 2), "2.25");
  // Percent and dollars round and keep two places: 12.3456 gives 12,35, where the cutting function
  // would give 12,34.
  EXPECT_EQ(FormatPercent(12.3456L), "+12,35%");
  EXPECT_EQ(FormatDollars(7.5L), "$ 7,50");
}

TEST_F(LocalSettingsTest, ProcessLocaleIsIgnored) {
  bool commaLocale = false;
  for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8"})
    if ((commaLocale = std::setlocale(LC_ALL, name) != nullptr)) break;
  // Under a locale with a decimal point the checks below would pass without proving anything.
  if (!commaLocale) GTEST_SKIP() << "no comma-decimal locale installed";
  EXPECT_EQ(FloatToStrDigitsInvariant(2.25L, 2), "2.25");
  EXPECT_EQ(ParseFloat("2.5"), 2.5L);
  EXPECT_EQ(FormatDollars(7.5L), "$ 7.50");
}

TEST(FormatPercentDollarsTest, Table) {
  struct Case {
    long double value;
    const char* percent;
    const char* dollars;
  };
  // The sign is chosen after rounding: 0.001 becomes 0.00 and loses its plus. Dollars never show a
  // plus, and their minus stands after the "$ ".
  const Case cases[] = {
      {12.3456L, "+12.35%", "$ 12.35"},
      {-0.5L, "-0.50%", "$ -0.50"},
      {0.0L, "0.00%", "$ 0.00"},
      {7.5L, "+7.50%", "$ 7.50"},
      {-3.0L, "-3.00%", "$ -3.00"},
      {0.001L, "0.00%", "$ 0.00"},  // rounds to zero: the zero form
      {-0.001L, "0.00%", "$ 0.00"},
      {1234567.891L, "+1234567.89%", "$ 1234567.89"},  // no thousands separator
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatPercent(c.value), c.percent);
    EXPECT_EQ(FormatDollars(c.value), c.dollars);
  }
}

TEST(ParseFloatTest, AcceptsEitherSeparator) {
  struct Case {
    const char* text;
    long double want;
  };
  // The comparison is exact, so "0.1" must give the long double nearest to 0.1; going through a
  // double would lose digits where long double is wider.
  const Case cases[] = {
      {"1,5", 1.5L},
      {"1.5", 1.5L},
      {"-2", -2.0L},
      {"+3.25", 3.25L},
      {" 4 ", 4.0L},
      {".5", 0.5L},
      {"5.", 5.0L},
      {"1e3", 1000.0L},
      {"1,5E-2", 0.015L},
      {"0.1", 0.1L},
      {"123456789.123456789", 123456789.123456789L},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseFloat(c.text), c.want) << c.text;
}

TEST(ParseFloatTest, RejectsNonNumbers) {
  // Two separators are refused, not read as thousands and decimals. The C library's strtold would
  // accept "0x10", "inf" and "nan", and 1e99999 is beyond the range of long double.
  for (const char* text : {"", " ", "abc", "1,234.5", "1.2.3", "1e", "e5", "+", ".", "0x10", "inf",
                           "nan", "1 5", "1e99999", "5%", "--1"}) {
    EXPECT_THROW(ParseFloat(text), EConvertError) << text;
    EXPECT_EQ(ParseFloatDef(text, 7.0L), 7.0L) << text;
  }
}

TEST(ParseFloatTest, OptionalAndDefault) {
  EXPECT_EQ(ParseFloatDef("abc", 7.0L), 7.0L);
  EXPECT_EQ(ParseFloatDef("2,5", 7.0L), 2.5L);
  EXPECT_EQ(ParseOptionalFloat("", 3.0L), 3.0L);
  EXPECT_EQ(ParseOptionalFloat("1,25", 3.0L), 1.25L);
  // Only empty text stands for a value not given. Anything else must be a number, whereas
  // ParseFloatDef above hides the error behind its default.
  EXPECT_THROW(ParseOptionalFloat("x", 3.0L), EConvertError);
}

TEST(ParseFloatTest, RoundTripsThroughInvariantText) {
  // The texts are compared, not the values, since only eight digits are kept; 0.00000001 uses the
  // last of them.
  for (const long double v : {0.1L, 123.456L, 1e-6L, 98765.4321L, 0.00000001L})
    EXPECT_EQ(FloatToStrDigitsInvariant(ParseFloat(FloatToStrDigitsInvariant(v, 8)), 8),
              FloatToStrDigitsInvariant(v, 8));
}

}  // namespace
}  // namespace norvex
