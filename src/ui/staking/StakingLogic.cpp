/*
 * Does the arithmetic and text formatting behind the staking screens, apart from any widget. One
 * group converts between an amount and a position on the slider, another formats yields and shares
 * and sizes the bar, a third turns stakes into chart events and then bars, and the last works out
 * the coin's turn. The functions keep no state between calls; StakeAmountText goes to the core for
 * its text. ChartBars expects the running totals that ChartEvents fills in.
 */
#include "ui/staking/StakingLogic.h"

#include <algorithm>
#include <cmath>

#include "app/AppRefs.h"
#include "lib/NumberFormat.h"
#include "ui/shell/CoreGuard.h"

namespace norvex::ui {

namespace {
// The chart keeps room for this many bars even with fewer events.
constexpr std::size_t kChartMinBars = 3;
constexpr double kChartGap = 10;
// The coin shows its head between these angles.
constexpr double kHeadFrom = 90;
constexpr double kHeadTo = 260;
constexpr double kHalfTurn = 180;
constexpr double kFullTurn = 360;
// Landing degrees per second.
constexpr double kLandingDegreesPerSecond = 100;
}  // namespace

// Start is tested first, so a value below it gives Start even if the range is reversed.
long double ClampToRange(long double Value, long double Start, long double End) {
  if (Value < Start) return Start;
  if (Value > End) return End;
  return Value;
}

// Maps a pixel position to an amount, cut to a whole number inside the range. A quarter of the way
// along the track, a range of 10 to 25 gives 13.75 and so 13.
long double SliderValueAt(double X, double Width, long double Start, long double End) {
  const double right = Width - kTrackRightGap;
  // std::clamp requires its lower bound not to exceed the upper one; the max keeps that true for a
  // widget narrower than its margins.
  const double x = std::clamp(X, kTrackLeft, std::max(kTrackLeft, right));
  if (x <= kTrackLeft || right <= kTrackLeft) return Start;
  long double value = Start + (x - kTrackLeft) / (right - kTrackLeft) * (End - Start);
  // The right end returns End itself, neither truncated nor rounded, so a limit such as 99.9 can
  // be reached in full.
  if (x >= right) return End;
  if (value > Start && value < End) value = std::trunc(value);
  return value;
}

// The way back from an amount to pixels: 60 in a range of 10 to 110 fills half the track beyond
// kTrackLeft. An empty range or a value at the start leaves the smallest fill.
double SliderFillWidth(long double Value, double Width, long double Start, long double End) {
  const long double v = ClampToRange(Value, Start, End);
  const double right = Width - kTrackRightGap;
  if (v <= Start || End <= Start || right <= kTrackLeft) return kTrackLeft;
  return kTrackLeft + static_cast<double>((v - Start) / (End - Start)) * (right - kTrackLeft);
}

std::string FormatApy(long double APY) {
  const long double rounded = std::round(APY * 100) / 100;
  return "+ " + FloatToStrDigitsLocal(rounded, 2) + "% APY";
}

std::string FormatShare(long double Part, long double Whole) {
  // Without a whole the share is 0, which avoids the division and gives 0 with two decimals; 1 of
  // 8 gives 12.50.
  const long double share = Whole > 0 ? Part / Whole * 100 : 0;
  std::string text = FloatToStrDigitsLocal(std::round(share * 100) / 100, 2);
  // Always two decimals.
  const char point = LocalFormatSettings().DecimalSeparator;
  auto at = text.find(point);
  if (at == std::string::npos) {
    text += point;
    // Points at the separator just added, so the loop below counts no decimals yet and appends two
    // zeros.
    at = text.size() - 1;
  }
  while (text.size() - at - 1 < 2) text += '0';
  return text + "%";
}

double BarFillWidth(double Width, long double Part, long double Whole) {
  // Written as negated comparisons so that NaN also gives an empty bar. A part larger than the
  // whole fills the full width.
  if (!(Whole > 0) || !(Part > 0)) return 0;
  return std::clamp(static_cast<double>(Width * (Part / Whole)), 0.0, Width);
}

int32_t DaysInMonths(const QDate& Today, int32_t Months) {
  // addMonths falls back to the last day of a shorter month, so one month from 31 January 2023
  // ends on 28 February and gives 28 days.
  return static_cast<int32_t>(Today.daysTo(Today.addMonths(Months)));
}

// Each stake adds its amount on its start date and, if unstaked, takes it away on the end date. A
// stake of 100 on day 1 ended on day 5, and one of 50 on day 3, give totals of 100, 150 and 50.
std::vector<TChartEvent> ChartEvents(const TStakings& Stakings) {
  std::vector<TChartEvent> events;
  for (const TStaking& stake : Stakings) {
    events.push_back({stake.StakeDate, stake.Amount, 0});
    if (stake.Unstaked) events.push_back({stake.UnstakeDate, -stake.Amount, 0});
  }
  // The totals depend on date order, so they are filled in afterwards. The stable sort keeps a
  // start ahead of an end on the same date, so the total does not dip in between.
  std::stable_sort(events.begin(), events.end(),
                   [](const TChartEvent& A, const TChartEvent& B) { return A.Date < B.Date; });
  long double total = 0;
  for (TChartEvent& event : events) {
    total += event.Amount;
    event.Total = total;
  }
  return events;
}

double ChartWidth(std::size_t EventCount, double ColumnWidth, double Available) {
  const std::size_t count = std::max(EventCount, kChartMinBars);
  // One event with a column width of 20 still reserves three places of 30, 90 in all, unless less
  // is available.
  return std::min((ColumnWidth + kChartGap) * static_cast<double>(count), Available);
}

// Places bars from the right edge leftwards, newest first, until the width is used up; the last
// one may stick out on the left. The result is therefore in reverse order of the events.
std::vector<QRectF> ChartBars(const std::vector<TChartEvent>& Events, double ColumnWidth,
                              double Width, double Height) {
  long double max = 0;
  for (const TChartEvent& event : Events) max = std::max(max, event.Total);
  std::vector<QRectF> bars;
  double x = Width;
  for (auto it = Events.rbegin(); it != Events.rend() && x > 0; ++it) {
    double top = Height - ColumnWidth;
    // A bar is at least as high as it is wide. At height 100 and column width 20, totals of 150
    // and 50 put the tops at 0 and about 66.7, and a total of 0 puts it at 80.
    if (max > 0) top = std::min(top, Height - static_cast<double>(it->Total / max) * Height);
    top = std::max(0.0, top);
    bars.emplace_back(x - ColumnWidth, top, ColumnWidth, Height - top);
    x -= ColumnWidth + kChartGap;
  }
  return bars;
}

double ReduceAngle(double Degrees) {
  double a = std::fmod(Degrees, kFullTurn);
  // fmod keeps the sign of its argument: -90 stays -90 and becomes 270 here.
  if (a < 0) a += kFullTurn;
  return a;
}

TCoinSide FaceUp(double Degrees) {
  const double a = ReduceAngle(Degrees);
  // Both limits belong to the head, and full turns do not matter: 450 reduces to 90 and is a head.
  return a >= kHeadFrom && a <= kHeadTo ? TCoinSide::Head : TCoinSide::Tail;
}

TCoinLanding LandingFor(double Degrees, TCoinSide WinSide) {
  // The face up now is measured on the reduced angle: the raw one grows by 360 every spin.
  const int up = FaceUp(Degrees) == TCoinSide::Head ? 1 : 0;
  const double turn = static_cast<int>(WinSide) == up ? kHalfTurn : kFullTurn;
  // The duration follows from the turn at a constant speed: 180 degrees take 1800 milliseconds,
  // 360 take 3600.
  return {turn, static_cast<int>(turn / kLandingDegreesPerSecond * 1000)};
}

long double SliderKeyStep(long double Value, int Direction, long double Start, long double End,
                          int Steps) {
  // Whole steps of at least 1, so a short range still moves: a range of 10 in 20 steps would
  // otherwise truncate to 0.
  const long double step = std::max<long double>(1, std::trunc((End - Start) / Steps));
  return ClampToRange(Value + Direction * step, Start, End);
}

std::string StakeAmountText(const std::string& Symbol, bool WithSymbol, long double Value) {
  // The empty string is the fallback handed to CoreOr for when the core gives no text.
  return CoreOr(std::string(),
                [&](IAppCore& core) { return core.FormatAmount(Symbol, WithSymbol, Value); });
}

}  // namespace norvex::ui
