// The slider, chart, yield and landing arithmetic on its own.
#include <gtest/gtest.h>

#include "ui/staking/StakingLogic.h"

namespace norvex::ui {
namespace {

// A track 115 wide runs from x 5 to x 105: 100 px.
constexpr double kWidth = 115;

TEST(StakingLogicTest, SliderValueAtPointer) {
  struct TCase {
    double X;
    long double Start, End, Expected;
  } cases[] = {
      {5, 0, 50.5L, 0},        // the left end
      {0, 0, 50.5L, 0},        // left of the track
      {105, 0, 50.5L, 50.5L},  // the right end keeps its fraction
      {300, 0, 50.5L, 50.5L},  // far right: the whole balance
      {55, 0, 50.5L, 25},      // 25.25 inside the range: whole
      {6, 0, 50.5L, 0},        // 0.505 truncates to the start
      {55, 0, 0, 0},           // an empty range
  };
  for (const TCase& c : cases)
    EXPECT_EQ(SliderValueAt(c.X, kWidth, c.Start, c.End), c.Expected) << c.X;
}

TEST(StakingLogicTest, SliderFillStaysOnTrack) {
  struct TCase {
    long double Value, Start, End;
    double Expected;
  } cases[] = {
      {0, 0, 0, 5},      // balance 0: the bare track end
      {10, 0, 0, 5},     // a typed bet with no balance
      {25, 0, 50, 55},   // half way
      {80, 0, 50, 105},  // above the range: the right end
      {-3, 0, 50, 5},    // below the range
      {5, 0, -10, 5},    // a range that ends below its start
  };
  for (const TCase& c : cases)
    EXPECT_DOUBLE_EQ(SliderFillWidth(c.Value, kWidth, c.Start, c.End), c.Expected) << c.Value;
}

TEST(StakingLogicTest, ArrowKeysStepATwentiethOfTheRange) {
  struct TCase {
    long double Value, Start, End;
    int Direction;
    long double Expected;
  } cases[] = {
      {100, 0, 1000, 1, 150},   // a twentieth: 50
      {100, 0, 1030, 1, 151},   // 51.5 steps by whole units
      {990, 0, 1000, 1, 1000},  // not past the end
      {20, 0, 1000, -1, 0},     // nor below the start
      {3, 0, 10, 1, 4},         // a narrow range still moves by 1
      {3, 0, 10, -1, 2},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(SliderKeyStep(c.Value, c.Direction, c.Start, c.End, 20), c.Expected) << c.Value;
}

TEST(StakingLogicTest, BarFillInsideItsTrack) {
  EXPECT_EQ(BarFillWidth(200, 50, 0), 0);
  EXPECT_EQ(BarFillWidth(200, 50, 100), 100);
  EXPECT_EQ(BarFillWidth(200, 300, 100), 200);
  EXPECT_EQ(BarFillWidth(200, -5, 100), 0);
}

TEST(StakingLogicTest, YieldAndShareTexts) {
  EXPECT_EQ(FormatApy(12.346L), "+ 12.35% APY");
  EXPECT_EQ(FormatApy(7), "+ 7% APY");
  EXPECT_EQ(FormatShare(1, 3), "33.33%");
  EXPECT_EQ(FormatShare(5, 0), "0.00%");
  EXPECT_EQ(FormatShare(1, 2), "50.00%");
}

TEST(StakingLogicTest, MonthsAreCalendarMonths) {
  EXPECT_EQ(DaysInMonths(QDate(2024, 2, 29), 12), 365);  // to 2025-02-28
  EXPECT_EQ(DaysInMonths(QDate(2023, 3, 1), 12), 366);
  EXPECT_EQ(DaysInMonths(QDate(2024, 1, 31), 1), 29);
}

TStaking LogicStake(int64_t ID, TDateTime Date, long double Amount, bool Unstaked = false,
                    TDateTime UnstakeDate = 0) {
  TStaking stake;
  stake.ID = ID;
  stake.StakeDate = Date;
  stake.Amount = Amount;
  stake.Unstaked = Unstaked;
  stake.UnstakeDate = UnstakeDate;
  return stake;
}

TEST(StakingLogicTest, ChartEventsCountUnstakesTwice) {
  const auto events =
      ChartEvents({LogicStake(1, 10, 100), LogicStake(2, 12, 50, true, 20), LogicStake(3, 15, 30)});
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].Total, 100);
  EXPECT_EQ(events[1].Total, 150);
  EXPECT_EQ(events[2].Total, 180);
  EXPECT_EQ(events[3].Amount, -50);
  EXPECT_EQ(events[3].Total, 130);
}

TEST(StakingLogicTest, ChartReservesThreeBars) {
  EXPECT_EQ(ChartWidth(1, 12, 300), 66);
  EXPECT_EQ(ChartWidth(5, 12, 300), 110);
  EXPECT_EQ(ChartWidth(50, 12, 300), 300);
}

TEST(StakingLogicTest, ChartBarsRightToLeftNeverShorterThanWide) {
  const auto bars =
      ChartBars(ChartEvents({LogicStake(1, 10, 100), LogicStake(2, 12, 1)}), 12, 66, 100);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0], QRectF(54, 0, 12, 100));  // the newest, the highest total
  EXPECT_EQ(bars[1].left(), 32);
  EXPECT_NEAR(bars[1].top(), 100 - 100.0 / 101 * 100, 1e-9);
  // Every bar of a chart whose totals never rise above 0 has the minimum height.
  for (const QRectF& bar :
       ChartBars(ChartEvents({LogicStake(1, 1, 0), LogicStake(2, 2, 0)}), 12, 66, 100))
    EXPECT_EQ(bar.height(), 12);
  EXPECT_TRUE(ChartBars({}, 12, 66, 100).empty());
}

TEST(StakingLogicTest, LandingShowsTheWinningSide) {
  struct TCase {
    double Angle;
    TCoinSide Win;
    double Turn;
  } cases[] = {
      {200, TCoinSide::Tail, 180},
      {200, TCoinSide::Head, 360},
      {0, TCoinSide::Head, 180},
      {0, TCoinSide::Tail, 360},
      // The angle after a few spins: read on its reduced value.
      {180 + 3 * 360, TCoinSide::Tail, 180},
      {180 + 3 * 360, TCoinSide::Head, 360},
      {-180, TCoinSide::Tail, 180},
  };
  for (const TCase& c : cases) {
    const TCoinLanding landing = LandingFor(c.Angle, c.Win);
    EXPECT_EQ(landing.Turn, c.Turn) << c.Angle;
    EXPECT_EQ(landing.DurationMs, c.Turn == 180 ? 1800 : 3600);
    EXPECT_EQ(FaceUp(c.Angle + landing.Turn), c.Win) << c.Angle;
  }
}

}  // namespace
}  // namespace norvex::ui
