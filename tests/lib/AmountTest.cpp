/*
 * Pins down unsigned 64-bit amounts at their edges: sums and differences that would wrap, long
 * double input that needs rounding or does not fit, and exact decimal text. Overflow cases share
 * one helper that checks exception type, text and code, while the conversion tests walk tables of
 * amount, decimals and expected result.
 */
#include "lib/Amount.h"

#include <gtest/gtest.h>

#include "support/Raises.h"

#include <cmath>
#include <limits>

namespace norvex {
namespace {

constexpr TAmount kMax = kAmountMaxValue;

// FAIL() returns from this void function when nothing is thrown; an exception of another type is
// not caught here and fails the whole test.
void ExpectOverflow(auto&& operation) {
  try {
    operation();
    FAIL() << "no exception";
  } catch (const ERequireException& e) {
    EXPECT_STREQ(e.what(), "amount overflow");
    EXPECT_EQ(e.Code(), 0);
  }
}

TEST(AmountTest, SafeAddSub) {
  EXPECT_EQ(SafeAdd(kMax - 1, 1), kMax);
  EXPECT_EQ(SafeAdd(0, kMax), kMax);
  // A plain 64-bit sum would wrap to 0 here, and the next one to kMax - 1.
  ExpectOverflow([] { SafeAdd(kMax - 1, 2); });
  ExpectOverflow([] { SafeAdd(kMax, kMax); });
  EXPECT_EQ(SafeSub(5, 5), 0u);
  EXPECT_EQ(SafeSub(kMax, 1), kMax - 1);
  ExpectOverflow([] { SafeSub(5, 6); });
  ExpectOverflow([] { SafeSub(0, kMax); });
}

TEST(AmountTest, SafeSetRoundsOnceThenTruncates) {
  struct Case {
    long double amount;
    uint8_t decimals;
    TAmount want;
  };
  const Case cases[] = {
      {0.0L, 0, 0},
      {0.0L, 8, 0},
      {-0.0L, 2, 0},
      {1.23456L, 2, 123},
      {0.9994L, 2, 99},
      {0.9996L, 2, 100},  // 1.000 at three places
      {5.0L, 2, 500},
      {1.005L, 2, 100},   // rounded at three places to 1.005, then cut
      {1.0096L, 2, 101},  // 1.010
      {1e19L, 0, 10000000000000000000u},
      {0.1L, 8, 10000000},
      {0.29L, 2, 29},  // not 28, as a plain multiply-and-truncate gives
      {123456.789L, 8, 12345678900000},
      {0.00000001L, 8, 1},
      {0.000000004L, 8, 0},
      {18446744073709551615.0L, 0, 18446744073709551600u},  // 18 significant digits
      {1.5L, 0, 1},
  };
  for (const Case& c : cases) {
    // A starting value no case expects, so a call that leaves the amount unset shows up even where
    // 0 is wanted.
    TAmount amount = 77;
    SafeSet(amount, c.amount, c.decimals);
    EXPECT_EQ(amount, c.want) << static_cast<double>(c.amount) << " / " << int{c.decimals};
  }
}

TEST(AmountTest, SafeSetFailures) {
  TAmount amount = 77;
  // At 18 significant digits this also becomes 18446744073709551600, which would fit, so the
  // rounded number alone cannot reveal the overflow.
  ExpectOverflow([&] { SafeSet(amount, 18446744073709551616.0L, 0); });  // 2^64
  // 2e11 * 10^8 is 2e19, above kMax at about 1.8e19.
  ExpectOverflow([&] { SafeSet(amount, 2e11L, 8); });
  ExpectOverflow([&] { SafeSet(amount, std::numeric_limits<long double>::quiet_NaN(), 2); });
  ExpectOverflow([&] { SafeSet(amount, std::numeric_limits<long double>::infinity(), 2); });
  EXPECT_EQ(amount, 77u);
  // The second value would round to zero at two places but is still refused, while -0.0 is
  // accepted above.
  for (const auto& [value, message] : {std::pair{-0.5L, "-0.5 is negative value"},
                                       std::pair{-1e-30L, "-1e-30 is negative value"}}) {
    // A plain error, not a rejected request.
    EXPECT_RAISES(SafeSet(amount, value, 2), Exception, message);
  }
  EXPECT_EQ(amount, 77u);
}

TEST(AmountTest, SafeGet) {
  EXPECT_EQ(SafeGet(123456, 2), 1234.56L);
  EXPECT_EQ(SafeGet(kMax, 0), 18446744073709551615.0L);  // exact in extended
  EXPECT_EQ(SafeGet(1, 8), 1e-8L);
  EXPECT_EQ(SafeGet(0, 18), 0.0L);
}

TEST(AmountTest, ToStringIsExact) {
  struct Case {
    TAmount amount;
    uint8_t decimals;
    const char* want;
  };
  const Case cases[] = {
      {123456, 2, "1234.56"},
      {1500, 2, "15"},
      {120, 2, "1.2"},
      {5, 2, "0.05"},
      {5, 3, "0.005"},
      {0, 0, "0"},
      {0, 8, "0"},
      {100000000, 8, "1"},
      {100000000, 0, "100000000"},
      {kMax, 0, "18446744073709551615"},
      {kMax, 8, "184467440737.09551615"},
      {kMax, 19, "1.8446744073709551615"},
      {kMax, 25, "0.0000018446744073709551615"},
      {10, 1, "1"},
      {7, 1, "0.7"},
  };
  for (const Case& c : cases) EXPECT_EQ(AmountToString(c.amount, c.decimals), c.want);
  EXPECT_EQ(AmountToString(123456, 2, TFormatSettings{','}), "1234,56");
}

TEST(AmountTest, MaxIntValue) {
  EXPECT_EQ(MaxIntValue(0), kMax);
  // kMax is 184467440737.09551615 at eight decimals; the fraction is cut and 184467440737 whole
  // units remain.
  EXPECT_EQ(MaxIntValue(8), 18446744073700000000u);
  EXPECT_EQ(MaxIntValue(18), 18000000000000000000u);
  EXPECT_EQ(MaxIntValue(19), 10000000000000000000u);
  // One unit would be 10^20, more than kMax, so not even one fits.
  EXPECT_EQ(MaxIntValue(20), 0u);
}

}  // namespace
}  // namespace norvex
