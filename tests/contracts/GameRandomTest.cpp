/*
 * Checks the game random functions in two ways. With a TFixedDraws object alive, the clock, ticks
 * and draws are set by the test, so exact results can be worked out by hand. Without one, the real
 * source runs and only ranges, order and uniqueness can be checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "FixedGameRandom.h"
#include "contracts/GameRandom.h"

namespace norvex::test {
namespace {

// Unsigned arithmetic wraps modulo 2^32, which the expected seed relies on.
constexpr uint32_t Lcg(uint32_t X) {
  return X * 1664525u + 1013904223u;
}

TEST(GameRandomTest, ReseedsOnTheFirstCallAndEveryFiftiethAfter) {
  TFixedDraws draws;
  draws->Ticks = 123456789;  // offset 6789
  draws->Ms = 250;
  draws->Ints = {17};
  const uint32_t first = GameRandom(1000);
  EXPECT_EQ(first, Lcg(Lcg(6789) + Lcg(1000) + Lcg(17) + Lcg(250)));
  EXPECT_EQ(draws->Reseeds, 1);
  // The first call reseeded; these 49 bring the count to 50 without another reseed.
  for (int i = 0; i < 49; ++i) GameRandom(0);
  EXPECT_EQ(draws->Reseeds, 1);
  GameRandom(0);  // the 51st
  EXPECT_EQ(draws->Reseeds, 2);
}

TEST(GameRandomTest, RangeFollowsTheClockAndTheGenerator) {
  TFixedDraws draws;
  struct Case {
    long double Clock, Real;
    int64_t Min, Max, Want;
  };
  const Case cases[] = {
      {0, 0.0L, 1, 6, 1},
      {0, 0.99999L, 1, 6, 6},
      {0, 0.5L, 1, 6, 4},
      {0, 0.7L, 0, 0, 0},
      {0.00005L, 0.0L, 0, 9, 5},  // the clock's 1/20000 day moves K
      {46000.25L, 0.12345L, 0, 9999, 1234},
  };
  // The result is Min plus the whole part of the draw times the range size: 0.5 x 6 = 3 gives 4,
  // and 0.99999 x 6 is cut to 5, giving 6, so Max is reached but not passed.
  for (const Case& c : cases) {
    draws->Clock = c.Clock;
    draws->Reals = {c.Real};
    EXPECT_EQ(GameRandomRange(c.Min, c.Max), c.Want) << c.Clock << " " << c.Real;
  }
}

TEST(GameRandomTest, ProductionDrawsStayInTheirRanges) {
  std::set<int64_t> faces;
  for (int i = 0; i < 2000; ++i) {
    const int64_t face = GameRandomRange(1, 6);
    ASSERT_GE(face, 1);
    ASSERT_LE(face, 6);
    faces.insert(face);
  }
  // With 2000 throws a missing face is practically impossible unless the range is cut short.
  EXPECT_EQ(faces.size(), 6u);
  EXPECT_EQ(GameRandomRange(0, 0), 0);
  EXPECT_EQ(GameRandomDigits(0), "");
  const std::string digits = GameRandomDigits(7);
  ASSERT_EQ(digits.size(), 7u);
  EXPECT_TRUE(
      std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }));
  EXPECT_NE(std::string("ZORB").find(GameRandomChar("ZORB")), std::string::npos);
  for (int i = 0; i < 200; ++i) {
    const std::vector<uint8_t> numbers = GenRangeNumbers(1, 49, 6, true);
    ASSERT_EQ(numbers.size(), 6u);
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    // The set drops repeats, so six entries left means six different numbers.
    EXPECT_EQ(std::set<uint8_t>(numbers.begin(), numbers.end()).size(), 6u);
    EXPECT_GE(numbers.front(), 1);
    EXPECT_LE(numbers.back(), 49);
  }
}

TEST(GameRandomTest, FixedDrawsPickNumbersCharactersAndDigits) {
  TFixedDraws draws;
  draws->QueueRange(0, 3, 2);
  EXPECT_EQ(GameRandomChar("ZORB"), 'R');
  draws->QueueRange(0, 9, 4);
  draws->QueueRange(0, 9, 0);
  EXPECT_EQ(GameRandomDigits(2), "40");
  // Swaps pick the values 5, 1, 16 in turn out of 1 .. 16.
  draws->QueueRange(0, 15, 4);
  draws->QueueRange(1, 15, 4);  // 1 sits at position 4 after the first swap
  draws->QueueRange(2, 15, 15);
  // The first swap puts 5 in front and 1 in its place, so drawing position 4 again gives 1. The
  // lower bound rises with each pick, which keeps chosen numbers out of later draws. The last
  // argument is false, so the order of drawing is kept.
  EXPECT_EQ(GenRangeNumbers(1, 16, 3, false), (std::vector<uint8_t>{5, 1, 16}));
}

TEST(GameRandomTest, EveryCurrencyHasTheMinimumBetOne) {
  for (const char* currency : {"KOB", "kob", "TEV", ""}) EXPECT_EQ(GetMinBet(currency), 1.0L);
}

}  // namespace
}  // namespace norvex::test
