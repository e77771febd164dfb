// The arithmetic of the staking and coin screens, kept apart from the widgets so that it can be
// checked on its own: the amount slider, the staking chart, the yield texts and the coin's landing.
#pragma once

#include <QDate>
#include <QRectF>
#include <cstdint>
#include <string>
#include <vector>

#include "app/StakingTypes.h"
#include "contracts/GameResults.h"

namespace norvex::ui {

// The staking invitation always names this minimum of the staking token.
inline constexpr long double kMinimumStake = 100000;

// Value as the core formats amounts of Symbol; empty while there is no core.
std::string StakeAmountText(const std::string& Symbol, bool WithSymbol, long double Value);

// The amount slider's track runs from x = kTrackLeft to x = width - kTrackRightGap.
inline constexpr double kTrackLeft = 5;
inline constexpr double kTrackRightGap = 10;

// The amount at pointer X on a track Width wide: the ends exactly, whole numbers in between.
long double SliderValueAt(double X, double Width, long double Start, long double End);
// The filled part's width for Value (clamped to the range); the bare track end for an empty
// range, so the fill never leaves its track.
double SliderFillWidth(long double Value, double Width, long double Start, long double End);
long double ClampToRange(long double Value, long double Start, long double End);
// An arrow key's move (Direction -1 or +1) from Value: a Steps-th of the range, at least 1,
// kept inside the range.
long double SliderKeyStep(long double Value, int Direction, long double Start, long double End,
                          int Steps);

// "+ 12.5% APY": the yield is already in percent, at most two decimals.
std::string FormatApy(long double APY);
// Part / Whole as "0.00%", 0.00% while Whole is not above 0.
std::string FormatShare(long double Part, long double Whole);
// Part / Whole of Width, inside [0, Width].
double BarFillWidth(double Width, long double Part, long double Whole);

// The whole days from Today to the same day Months calendar months later.
int32_t DaysInMonths(const QDate& Today, int32_t Months);

// One step of the staked total: a stake, or an unstake with a negative amount.
struct TChartEvent {
  TDateTime Date = 0;
  long double Amount = 0;
  long double Total = 0;
};
// Every stake once, an unstaked one again at its end, by date, with the running total.
std::vector<TChartEvent> ChartEvents(const TStakings& Stakings);
// The chart area's width: room for at least three bars, never more than Available.
double ChartWidth(std::size_t EventCount, double ColumnWidth, double Available);
// Bars from the right edge leftwards, the newest event rightmost; none shorter than wide.
std::vector<QRectF> ChartBars(const std::vector<TChartEvent>& Events, double ColumnWidth,
                              double Width, double Height);

// The coin: its angle in [0, 360), which face is up, and the landing turn after a spin.
double ReduceAngle(double Degrees);
TCoinSide FaceUp(double Degrees);
struct TCoinLanding {
  double Turn = 0;  // degrees added to the current angle
  int DurationMs = 0;
};
TCoinLanding LandingFor(double Degrees, TCoinSide WinSide);

}  // namespace norvex::ui
