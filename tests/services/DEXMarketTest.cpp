/*
 * Pins down the exact text that the market types print and the order that their helpers return.
 * Offers come from one builder that sets the fields a case varies, and lists of offers are reduced
 * to their IDs, so an expected order reads as a plain list of numbers. Whole strings are compared,
 * so a change of column width, rounding or date form shows up here.
 */
#include "services/DEXMarket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norvex::test {
namespace {

// 2024-03-05 as a date-time, and the same day at 14:07:09.
constexpr TDateTime kDay = 45356.0;
// 50829 seconds out of 86400 add about 0.588 of a day to the whole-day number.
constexpr TDateTime kDayAfternoon = kDay + (14 * 3600 + 7 * 60 + 9) / 86400.0;

TOffer Offer(int32_t id, TExtended ratio, int32_t direction = 1, TDateTime start = kDay,
             const char* s1 = "ZORB", const char* s2 = "KOB") {
  TOffer o;
  o.ID = id;
  o.Ratio = ratio;
  o.Direction = direction;
  o.StartDate = start;
  o.Symbol1 = s1;
  o.Symbol2 = s2;
  o.StrtAmount = 1;
  o.CrrntAmount = 0.5;
  return o;
}

std::vector<int32_t> Ids(const TOffers& offers) {
  std::vector<int32_t> out;
  for (const auto& o : offers) out.push_back(o.ID);
  return out;
}

TEST(DEXMarketTest, NumberAndDateForms) {
  // Rounding stops at eight decimals and at least two are kept. The last value rounds to zero and
  // must lose its minus sign.
  const std::pair<TExtended, const char*> floats[] = {
      {1, "1.00"},      {1.5, "1.50"}, {0.123456789, "0.12345679"},
      {-2.25, "-2.25"}, {0, "0.00"},   {-0.000000001, "0.00"}};
  for (const auto& [value, text] : floats) EXPECT_EQ(FormatMarketFloat(value), text);
  // Zero gets a plus sign like a positive value. At least one decimal is kept, and 12.345 is
  // rounded to two.
  const std::pair<TExtended, const char*> percents[] = {
      {5.25, "+5.25%"}, {-1.5, "-1.5%"}, {0, "+0.0%"}, {12.345, "+12.35%"}};
  for (const auto& [value, text] : percents) EXPECT_EQ(FormatMarketPercent(value), text);
  EXPECT_EQ(FormatMarketDate(kDay), "05.03.2024");
  EXPECT_EQ(FormatMarketDate(kDayAfternoon), "05.03.2024 14:07:09");
}

TEST(DEXMarketTest, TextForms) {
  TOffer offer = Offer(12, 0.5, 2);
  offer.Status = 1;
  offer.AccountID = 77;
  EXPECT_EQ(offer.ToString(), "12    1   77    sell  ZORB/KOB  0.50      0.50      05.03.2024");
  // A direction without a word of its own is printed as its number, padded to the same six
  // characters from position 16 (6 + 4 + 6).
  offer.Direction = 3;
  EXPECT_EQ(offer.ToString().substr(16, 6), "3     ");
  // Fourteen characters overrun the ten-character pair column; the text is neither cut nor
  // followed by a space.
  offer.Symbol1 = "LONGSYMBOL";
  EXPECT_EQ(offer.ToString(), "12    1   77    3     LONGSYMBOL/KOB0.50      0.50      05.03.2024");

  TPair pair;
  pair.Symbol1 = "ZORB";
  pair.Symbol2 = "KOB";
  pair.Volume = 10;
  pair.Ratio = 2.5;
  pair.Percent = -1.5;
  pair.LastDate = kDayAfternoon;
  EXPECT_EQ(pair.ToString(), "ZORB/KOB  10.00     2.50      -1.5%    05.03.2024 14:07:09");

  // The third and fourth values are printed ahead of the first and second: 2, 3, 1, 4.
  const TDataCandle candle{kDay, 1, 4, 2, 3, 100, 0};
  EXPECT_EQ(candle.ToString(),
            "05.03.2024            2.00        3.00        1.00        4.00        100.00");
  const TDataTrade trade{0.25, 3, kDay, 1};
  EXPECT_EQ(trade.ToString(), "1    3.00      0.25          05.03.2024");
}

TEST(DEXMarketTest, PairEquality) {
  TPair a, b;
  a.Symbol1 = b.Symbol1 = "ZORB";
  a.Symbol2 = "KOB";
  b.Symbol2 = "kob";
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a != b);
  b.Symbol2 = "KOB";
  // The ratio takes no part in equality, while the letter case of a symbol, checked above, does.
  b.Ratio = 9;
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a.IsPair("ZORB", "KOB"));
}

TEST(DEXMarketTest, OfferSorts) {
  struct Case {
    const char* name;
    TOffers result;
    std::vector<int32_t> expected;
  };
  const TOffers ratios = {Offer(1, 0), Offer(2, 3), Offer(3, 5)};
  // Pairs go by symbol, capitals ahead of small letters, so 7 is first and 6 last. Offer 5 leads
  // its pair with the higher ratio. At ratio 2, direction 2 precedes direction 1; within direction
  // 2 the later start comes first (4, 3), within direction 1 the earlier one (2, 1).
  const TOffers book = {Offer(1, 2, 1, kDay + 2),
                        Offer(2, 2, 1, kDay + 1),
                        Offer(3, 2, 2, kDay + 1),
                        Offer(4, 2, 2, kDay + 2),
                        Offer(5, 3, 2, kDay),
                        Offer(6, 1, 1, kDay, "ZORB", "kob"),
                        Offer(7, 1, 1, kDay, "HVN", "KOB")};
  const Case cases[] = {
      {"ratio desc keeps zero in front", TOffersHelper::SortByRatio(ratios, false), {1, 3, 2}},
      {"ratio asc", TOffersHelper::SortByRatio(ratios, true), {1, 2, 3}},
      {"equal ratios by start date",
       TOffersHelper::SortByRatio({Offer(1, 2, 1, kDay + 1), Offer(2, 2, 1, kDay)}, false),
       {2, 1}},
      {"book order", TOffersHelper::Sort(book), {7, 5, 4, 3, 2, 1, 6}},
      {"start date desc",
       TOffersHelper::SortByStartDate({Offer(1, 1, 1, kDay), Offer(2, 1, 1, kDay + 1)}, false),
       {2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Ids(c.result), c.expected);
  }
  EXPECT_EQ(Ids(ratios), (std::vector<int32_t>{1, 2, 3}));  // receiver unchanged
}

TEST(DEXMarketTest, GroupByRatioMergesNeighboursOnly) {
  // Offer 4 has the ratio of the first two but is cut off from them by offer 3, so it stays
  // separate. The first offer of a run survives and takes the sums.
  const TOffers grouped =
      TOffersHelper::GroupByRatio({Offer(1, 1), Offer(2, 1), Offer(3, 2), Offer(4, 1)});
  ASSERT_EQ(Ids(grouped), (std::vector<int32_t>{1, 3, 4}));
  EXPECT_EQ(grouped[0].StrtAmount, 2);
  EXPECT_EQ(grouped[0].CrrntAmount, 1);
  EXPECT_EQ(grouped[1].StrtAmount, 1);
}

TEST(DEXMarketTest, TradesByDate) {
  const TDataTrades trades = {{1, 1, kDay + 1, 1}, {2, 1, kDay, 2}};
  EXPECT_EQ(TDataTradesHelper::SortByDate(trades, true)[0].Ratio, 2);
  EXPECT_EQ(TDataTradesHelper::SortByDate(trades, false)[0].Ratio, 1);
}

}  // namespace
}  // namespace norvex::test
