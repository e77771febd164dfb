/*
 * Checks the arithmetic of TConverter in both directions with small amounts worked out by hand.
 * SetCloudRatio and SetCommission recompute the results for the selected coin themselves, while a
 * plain change of EnterAmount or CryptoSymbol shows only after Update or a later setter.
 */
#include "storage/CloudConverter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace norvex::test {
namespace {

constexpr long double kTolerance = 1e-15L;

::testing::AssertionResult Near(long double actual, long double expected) {
  if (std::fabs(actual - expected) <= kTolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << static_cast<double>(actual) << " is not " << static_cast<double>(expected);
}

TConverter Pair(const char* token, const char* crypto, long double amount) {
  TConverter c;
  c.TokenSymbol = token;
  c.CryptoSymbol = crypto;
  c.EnterAmount = amount;
  return c;
}

TEST(CloudConverterTest, NoRatioAndNoTwinGivesZeroEverywhere) {
  for (const auto direction : {TDirection::Forging, TDirection::Refund}) {
    auto c = Pair("KOB", "ETH", 5);
    c.Direction = direction;
    c.SetCommission("ETH", 0.1L);
    c.Update();
    EXPECT_EQ(c.TokenRatio, 0);
    EXPECT_EQ(c.TokenAmount, 0);
    EXPECT_EQ(c.CryptoAmount, 0);
    EXPECT_EQ(c.CryptoTotal, 0);
  }
}

TEST(CloudConverterTest, WrappedTwinConvertsOneToOne) {
  auto c = Pair("HBTC", "BTC", 0.5L);
  c.SetCloudRatio("BTC", 30000);  // ignored for the twin
  c.SetCommission("BTC", 0.0001L);
  // One to one despite the 30000 stored; the commission is then added on top, 0.5 + 0.0001 =
  // 0.5001.
  EXPECT_EQ(c.TokenRatio, 1);
  EXPECT_TRUE(Near(c.TokenAmount, 0.5L));
  EXPECT_TRUE(Near(c.CryptoTotal, 0.5001L));
}

TEST(CloudConverterTest, RatioCarriesTheMarginBothWays) {
  auto c = Pair("KOB", "ETH", 1.02L);
  c.SetCloudRatio("ETH", 2);
  // 1.02 / 2 = 0.51 coins for one token, so the 1.02 entered buys 1.02 / 0.51 = 2 tokens.
  EXPECT_TRUE(Near(c.TokenRatio, 0.51L));
  EXPECT_TRUE(Near(c.TokenAmount, 2));
  EXPECT_TRUE(Near(c.CryptoAmount, 1.02L));

  c.SwitchDirection();
  c.EnterAmount = 2;
  c.SetCommission("ETH", 0.01L);
  EXPECT_EQ(c.Direction, TDirection::Refund);
  EXPECT_TRUE(Near(c.TokenAmount, 2));
  EXPECT_TRUE(Near(c.CryptoAmount, 1.02L));
  // 2 tokens are worth 2 * 0.51 = 1.02; with the commission of 0.01 that is 1.03, divided by 0.51
  // again to about 2.0196.
  EXPECT_TRUE(Near(c.CryptoTotal, 1.03L / 0.51L));
}

TEST(CloudConverterTest, TinyAmountsAndOtherCoinsLeaveResultsAlone) {
  auto c = Pair("KOB", "ETH", 1e-17L);
  c.SetCloudRatio("ETH", 2);
  // Compared exactly, because 1e-17 / 0.51 is about 2e-17 and would pass Near even if it had been
  // computed.
  EXPECT_EQ(c.TokenAmount, 0);
  EXPECT_EQ(c.CryptoTotal, 0);

  c.EnterAmount = 1.02L;
  c.Update();
  const long double before = c.TokenAmount;
  c.SetCloudRatio("BTC", 5);  // not the selected coin: stored, nothing recomputed
  EXPECT_EQ(c.TokenAmount, before);
  c.CryptoSymbol = "BTC";
  c.Update();
  EXPECT_TRUE(Near(c.TokenRatio, 1.02L / 5));
}

}  // namespace
}  // namespace norvex::test
