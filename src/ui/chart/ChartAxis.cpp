/*
 * Turns the series' data ranges into something drawable: a step, a row of ticks with formatted
 * labels, and the lines and rectangles that show them. The layout runs in stages that pass results
 * on through the axis's own members. CalculateRange settles range, step and ticks,
 * CalculateTickLabelSizes measures the labels, UpdateBounds cuts the axis strip from that measure,
 * and Calculate derives the scale and places everything. Each stage reads what the one before
 * left, so the order matters. The X and Y classes supply the parts that depend on direction, while
 * Draw and AppendPictureKey just read the finished layout.
 */
#include "ui/chart/ChartAxis.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "text/TextLanguage.h"
#include "ui/chart/ChartEngine.h"
#include "ui/chart/ChartPaint.h"
#include "ui/chart/ChartSeries.h"

namespace norvex::ui::chart {
namespace {

using V = TxxChartRangeAssignedValue;

// A value's decimals are counted up to this many places; beyond it the expansion is noise.
constexpr int kMaxDecimalDigits = 10;
// Zero within this, for fractional parts and widths.
constexpr double kZero = 1e-12;
// Significant digits of a fixed-point label.
constexpr int kLabelPrecision = 10;
// Text layouts measure without a limit.
constexpr double kUnlimited = 65535;

// Built afresh on each call, so a changed UI language shows in the next label that is formatted.
// Grouping is off: 12345 stays without a separator.
QLocale UiLocale() {
  QLocale locale;
  switch (GetLanguage()) {
    case static_cast<int32_t>(TTextLanguage::Russian):
      locale = QLocale(QLocale::Russian, QLocale::Russia);
      break;
    case static_cast<int32_t>(TTextLanguage::Spanish):
      locale = QLocale(QLocale::Spanish, QLocale::Spain);
      break;
    case static_cast<int32_t>(TTextLanguage::Turkish):
      locale = QLocale(QLocale::Turkish, QLocale::Turkey);
      break;
    default:
      locale = QLocale(QLocale::English, QLocale::UnitedStates);
  }
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale;
}

// Beyond this many days (270 million years, inside the calendar's range) no date is meant.
constexpr double kMaxDays = 1e11;

// Days since 1899-12-30, to the millisecond; invalid (an empty label) when the value is no date:
// NaN, infinite or too large to convert to whole days.
QDateTime FromDays(double Days) {
  // Written as a negated "<=" because a comparison with NaN is false, which sends NaN down this
  // path too.
  if (!(std::fabs(Days) <= kMaxDays)) return {};
  // Rounding down, not towards zero, keeps the time part non-negative before the epoch: -0.25
  // gives day -1 and 0.75 of a day, 18:00 on 1899-12-29.
  double whole = std::floor(Days);
  long long ms = std::llround((Days - whole) * 86400000.0);
  // A fraction just below one can round up to a full day: 0.999999999 gives 86400000 ms. QTime
  // would wrap that to midnight of the same day, so the day is carried by hand.
  if (ms >= 86400000) {
    whole += 1;
    ms -= 86400000;
  }
  const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
  return QDateTime(date, QTime(0, 0).addMSecs(static_cast<int>(ms)));
}

// The locale's long time format without its time zone: the values carry none.
QString LongTimeFormat(const QLocale& Locale) {
  static const QRegularExpression zone(QStringLiteral("\\s*[(\\[]?\\bt+\\b[)\\]]?"));
  return Locale.timeFormat(QLocale::LongFormat).remove(zone).trimmed();
}

// The value goes through a text of ten significant digits and back, which drops binary noise:
// 0.30000000000000004 becomes 0.3. From 1e10 on the whole part alone has more than ten digits, so
// the label switches to exponent form.
QString FixedText(double Value, int Decimals, const QLocale& Locale) {
  if (!std::isfinite(Value)) return Locale.toString(Value);
  if (std::fabs(Value) >= 1e10) return Locale.toString(Value, 'e', kLabelPrecision - 1);
  char buffer[40];
  // Writing and reading back follow the same C locale, so the decimal separator always matches.
  // The UI locale comes in only at the final toString.
  std::snprintf(buffer, sizeof buffer, "%.*e", kLabelPrecision - 1, Value);
  double rounded = std::strtod(buffer, nullptr);
  // No "-0.00" for a value that rounds to zero.
  if (std::fabs(rounded) < 0.5 * std::pow(10.0, -Decimals)) rounded = 0.0;
  return Locale.toString(rounded, 'f', Decimals);
}

// Distance to the nearest whole number on either side, so 2.9999999999999 counts as whole just as
// 3.0000000000001 does.
double FractionFromWhole(double Value) {
  return std::fabs(Value - std::round(Value));
}

}  // namespace

// Tries 1 to 9 places in turn: 0.25 fails at 2.5 and passes at 25, giving 2. A result of 10
// therefore also means that no shorter expansion was found, as for 1/3.
int DecimalDigits(double Value) {
  if (!std::isfinite(Value) || FractionFromWhole(Value) <= kZero) return 0;
  for (int n = 1; n < kMaxDecimalDigits; ++n)
    if (FractionFromWhole(Value * static_cast<double>(std::pow(10.0f, static_cast<float>(n)))) <=
        kZero)
      return n;
  return kMaxDecimalDigits;
}

// Takes the first candidate not below an eleventh of the width. Width 100 gives d = 9.09 and p =
// 1; even 5 is too small, so the step is 10. Width 0.5 gives d = 0.045 and p = 0.1, so the step is
// 0.05.
double AutomaticStep(double Width) {
  const double d = Width / 11;
  if (d == 0 || !std::isfinite(d)) return 1;
  // Truncation goes towards zero, so for d below 1 the power p lies at or above d. That is why the
  // factors start at 0.1 and not at 1.
  const float exponent = std::trunc(std::log10(static_cast<float>(std::fabs(d))));
  const double p = std::pow(10.0, static_cast<double>(exponent));
  for (const double k : {0.1, 0.2, 0.5, 1.0, 2.0, 5.0})
    if (k * p >= d) return k * p;
  return 10 * p;
}

// The range receives the axis while it is still being constructed, so the range's constructor must
// not call the axis's pure virtual methods.
TxxChartCustomAxis::TxxChartCustomAxis(TxxChartEngine& Chart)
    : FChartControl(Chart), FRange(std::make_unique<TxxChartRange>(*this)) {}

TxxChartCustomAxis::~TxxChartCustomAxis() = default;

// Setters end here. Plain public fields such as Color or TickLength do not call it when they are
// written.
void TxxChartCustomAxis::Changed() {
  FChartControl.Changed();
}

void TxxChartCustomAxis::SetVisible(bool Value) {
  Assign(FVisible, Value);
}

void TxxChartCustomAxis::SetAlignment(TxxChartAxisAlignment Value) {
  Assign(FAlignment, Value);
}

void TxxChartCustomAxis::SetDataType(TxxChartDataType Value) {
  Assign(FDataType, Value);
}

// Zero or a negative value is stored as it is and makes CalculateStep choose the step itself.
void TxxChartCustomAxis::SetStep(double Value) {
  Assign(FStep, Value);
}

void TxxChartCustomAxis::SetTickLabelVisible(bool Value) {
  Assign(FTickLabelVisible, Value);
}

void TxxChartCustomAxis::SetTickVisible(bool Value) {
  Assign(FTickVisible, Value);
}

void TxxChartCustomAxis::SetGridLineVisible(bool Value) {
  Assign(FGridLineVisible, Value);
}

// There is no comparison with the old font, so each call counts as a change. Clearing Text makes
// CalculateTicks see a different label and reset TextSize, which in turn makes MeasureTick lay it
// out with the new font.
void TxxChartCustomAxis::SetFont(const QFont& Value) {
  FFont = Value;
  // Every label is measured again in the new font.
  for (auto& tick : FTicks) tick->Text.clear();
  Changed();
}

QString TxxChartCustomAxis::FormatTickLabel(int Decimals, double Value) {
  const QLocale locale = UiLocale();
  QString text;
  switch (FDataType) {
    case TxxChartDataType::Float:
      text = FixedText(Value, Decimals, locale);
      break;
    case TxxChartDataType::Date:
      // A value that is no date gives an invalid QDate, which the locale turns into an empty text.
      text = locale.toString(FromDays(Value).date(), QLocale::ShortFormat);
      break;
    case TxxChartDataType::Time:
      text = locale.toString(FromDays(Value).time(), LongTimeFormat(locale));
      break;
    case TxxChartDataType::DateTime: {
      const QDateTime value = FromDays(Value);
      // Without this exit an invalid value would still differ from midnight below, and the label
      // would be a lone space.
      if (!value.isValid()) break;
      text = locale.toString(value.date(), QLocale::ShortFormat);
      // A whole day shows its date alone.
      if (value.time() != QTime(0, 0))
        text += QLatin1Char(' ') + locale.toString(value.time(), LongTimeFormat(locale));
      break;
    }
  }
  // The handler comes last, so what it leaves is what gets measured and drawn. It is called for
  // ticks outside the visible window and for the crosshair too.
  if (OnGetTickLabelText) OnGetTickLabelText(*this, text, Value);
  return text;
}

// Strict at both ends: with a window of 0 to 10, ticks at 0 and 10 count as outside and the one at
// 5 as inside.
bool TxxChartCustomAxis::InVisibleRange(double Value) const {
  return FRange->VisualMin() < Value && Value < FRange->VisualMax();
}

// Being hot is not enough. If the axis became hot after the last layout, the list has no extra
// entry yet and its last tick is an ordinary one; the size check tells the two apart.
TxxChartAxisTick* TxxChartCustomAxis::CrosshairTick() const {
  return FIsHot && static_cast<int32_t>(FTicks.size()) > FTickCount ? FTicks.back().get() : nullptr;
}

// Step and side margin depend on each other: an unassigned margin is half the step, and the step
// comes from the visible width. So it runs twice, first with no margin to find a step, then with
// half of that step. The step is not worked out again for the new margin.
void TxxChartCustomAxis::CalculateRange(double LengthHint) {
  TxxChartRange& range = *FRange;
  // Makes the first margin zero. Otherwise half of the previous layout's step would leak into this
  // one.
  FCalculatedStep = 0;
  CalculateWholeRange();
  if (!range.IsAssigned(V::SideMargin)) range.FSideMargin = FCalculatedStep / 2;
  range.ClampVisualRange();
  CalculateStep();
  if (!range.IsAssigned(V::SideMargin)) range.FSideMargin = FCalculatedStep / 2;
  range.ClampVisualRange();
  CalculateTickRange(LengthHint);
  CalculateTicks();
}

// Fills in just the ends that were not assigned; with both assigned the series are not looked at.
void TxxChartCustomAxis::CalculateWholeRange() {
  TxxChartRange& range = *FRange;
  const bool hasMin = range.IsAssigned(V::WholeMin);
  const bool hasMax = range.IsAssigned(V::WholeMax);
  if (hasMin && hasMax) return;
  bool any = false;
  double low = 0;
  double high = 0;
  for (int i = 0; i < FChartControl.SeriesCount(); ++i) {
    const TxxChartCustomSeries& series = FChartControl.GetSeries(i);
    if (!IsSeriesOnAxis(series) || !series.RangeAssigned()) continue;
    low = any ? std::min(low, GetSeriesMin(series)) : GetSeriesMin(series);
    high = any ? std::max(high, GetSeriesMax(series)) : GetSeriesMax(series);
    any = true;
  }
  TxxChartDataRange& whole = range.FWholeRange;
  if (any) {
    if (!hasMin) whole.Min = low;
    if (!hasMax) whole.Max = high;
    // An assigned end beyond the data pulls the other end along, so the range never turns inside
    // out: minimum 50 with data from 10 to 30 gives 50 to 50.
    if (hasMin && !hasMax) whole.Max = std::max(whole.Max, whole.Min);
    if (hasMax && !hasMin) whole.Min = std::min(whole.Min, whole.Max);
  } else if (hasMax) {
    // With no series to ask, the one known end serves as both, giving a range of zero width.
    whole.Min = whole.Max;
  } else if (hasMin) {
    whole.Max = whole.Min;
  } else {
    whole.Empty();
  }
}

void TxxChartCustomAxis::CalculateStep() {
  // A step that is not positive cannot count ticks: the automatic one stands in.
  if (FStep > 0) {
    FCalculatedStep = FStep;
    return;
  }
  const double width = FRange->VisualWidth();
  FCalculatedStep = std::fabs(width) <= kZero ? 1 : AutomaticStep(width);
}

void TxxChartCustomAxis::CalculateTickRange(double LengthHint) {
  const TxxChartRange& range = *FRange;
  // Zero width means there is nothing to divide into steps, so a single tick marks the value.
  if (SameValue(range.FWholeRange.Range(), 0)) {
    FTickStart = range.WholeMin();
    FTickCount = 1;
    FTickFinish = range.WholeMax();
    return;
  }
  // Ticks over [Low, High] with the step: the count, and the first tick in Start.
  const auto count = [](double Step, double Low, double High, double& Start) {
    // Both ends snap outwards to multiples of the step. From 3 to 27 with step 10, Start is 0 and
    // the end 30, which makes (30 - 0) / 10 + 1 = 4 ticks.
    Start = std::floor(Low / Step) * Step;
    return std::trunc((std::ceil(High / Step) * Step - Start) / Step) + 1;
  };
  // More ticks than every other pixel can show, or than 32 bits count, are not made: an explicit
  // step that tiny gives way to the automatic one, and when even that is too fine over the whole
  // range (zoomed far in), only the visible window gets ticks.
  const double limit = std::max(1.0, LengthHint / 2);
  const TxxChartDataRange extended = range.ExtendedWholeRange();
  double start = 0;
  double n = count(FCalculatedStep, extended.Min, extended.Max, start);
  // The negated form also catches a NaN count, here and in the two tests below.
  if (!(n <= limit) && FStep > 0) {
    const double width = range.VisualWidth();
    FCalculatedStep = std::fabs(width) <= kZero ? 1 : AutomaticStep(width);
    n = count(FCalculatedStep, extended.Min, extended.Max, start);
  }
  if (!(n <= limit)) n = count(FCalculatedStep, range.VisualMin(), range.VisualMax(), start);
  // This guards the conversion to 32 bits, not the pixel limit, which the count may still exceed
  // here. A count that is NaN, infinite or below one leaves the axis without ticks.
  if (!(n >= 1 && n <= std::numeric_limits<int32_t>::max())) {
    FTickStart = FTickFinish = 0;
    FTickCount = 0;
    return;
  }
  FTickStart = start;
  FTickCount = static_cast<int32_t>(n);
  // Uses the same formula as CalculateTicks, so this is the value of the last ordinary tick.
  FTickFinish = (FTickCount - 1) * FCalculatedStep + FTickStart;
}

// Reuses the tick objects of the last layout, so a label whose text is unchanged keeps its text
// layout and its measured size.
void TxxChartCustomAxis::CalculateTicks() {
  // One number of decimals serves the whole row: step 0.25 and finish 1 need 2 and 0 places, so
  // the labels read 0.00, 0.25 and so on.
  const int decimals = FDataType == TxxChartDataType::Float
                           ? std::max(DecimalDigits(FTickFinish), DecimalDigits(FCalculatedStep))
                           : 0;
  // While the axis is hot, one more entry after the ordinary ticks holds the crosshair;
  // CrosshairTick relies on this place at the end.
  const size_t size = static_cast<size_t>(FTickCount) + (FIsHot ? 1 : 0);
  while (FTicks.size() < size) FTicks.push_back(std::make_unique<TxxChartAxisTick>());
  FTicks.resize(size);
  const auto init = [&](TxxChartAxisTick& tick, double value) {
    const bool in = InVisibleRange(value);
    tick.TickValue = value;
    tick.TickInVisibleRange = in;
    tick.TickVisible = FTickVisible && in;
    tick.TickColor = Color;
    QString text = FormatTickLabel(decimals, value);
    if (text != tick.Text) {
      tick.Text = std::move(text);
      tick.TextLayout.setText(tick.Text);
      tick.TextSize = QSizeF(-1, -1);  // measured again
    }
    tick.TextColor = Color;
    tick.TextVisible = FTickLabelVisible && in;
    tick.GridLineColor = GridLineColor;
    tick.GridLineVisible = FGridLineVisible && in;
    tick.GridLineStrokeDash = Qt::SolidLine;
    tick.TickStyle = TxxTickStyle::Line;
  };
  // Each value is computed from the start, not by adding the step repeatedly, so rounding errors
  // do not pile up along the row.
  for (int32_t i = 0; i < FTickCount; ++i)
    init(*FTicks[static_cast<size_t>(i)], FTickStart + i * FCalculatedStep);
  // The common setup runs first and the crosshair's look is laid over it. Its line follows the
  // visible window alone, even when grid lines are off.
  if (FIsHot) {
    TxxChartAxisTick& tick = *FTicks.back();
    init(tick, FHotTrackDataValue);
    tick.TickColor = HotTrackColor;
    tick.TextColor = HotTrackTextColor;
    tick.GridLineColor = HotTrackColor;
    tick.GridLineStrokeDash = HotTrackStrokeDash;
    tick.TickStyle = TxxTickStyle::Rect;
    tick.GridLineVisible = tick.TickInVisibleRange;
  }
}

void TxxChartCustomAxis::MeasureTick(TxxChartAxisTick& Tick) const {
  // A negative width means not measured yet. A new tick starts that way too, since a default
  // QSizeF is -1 by -1.
  if (Tick.TextSize.width() >= 0) return;
  Tick.TextLayout.setTextFormat(Qt::PlainText);
  Tick.TextLayout.setTextWidth(-1);
  // The size is only right for the font given here. Draw sets the same font on the painter, so the
  // text fills the space that was measured.
  Tick.TextLayout.prepare(QTransform(), FFont);
  Tick.TextSize = Tick.TextLayout.size();
}

void TxxChartCustomAxis::CalculateTickLabelSizes() {
  MeasureTickLabels();
}

// The labels share one font, so the height of the first stands for the row.
void TxxChartCustomAxisX::MeasureTickLabels() {
  for (auto& tick : FTicks) MeasureTick(*tick);
  FTickLabelMaxSize = FTicks.empty() ? 0 : FTicks.front()->TextSize.height();
}

void TxxChartCustomAxisY::MeasureTickLabels() {
  for (auto& tick : FTicks) MeasureTick(*tick);
  double widest = 0;
  for (const auto& tick : FTicks)
    if (tick->TickVisible) widest = std::max(widest, tick->TextSize.width());
  // Tests whether hot-tracking is allowed, not whether the pointer is on the chart now, so the
  // reserved room does not hinge on the crosshair being shown.
  if (!HotTrack) {
    FTickLabelMaxSize = widest;
    return;
  }
  // The crosshair label changes with the pointer: room for the longest label in characters,
  // one more for a minus sign the visible window may bring, and never less than a label needs.
  qsizetype length = 0;
  bool negative = false;
  for (const auto& tick : FTicks)
    if (tick->TickVisible) {
      length = std::max(length, tick->Text.size());
      negative = negative || tick->TickValue < 0;
    }
  // With ticks 0 and 5 in a window from -2 to 8, no label has a minus sign yet, but the crosshair
  // could read -1.
  if (!negative && FRange->VisualMin() < 0) ++length;
  QStaticText probe(QString(length, QLatin1Char('#')));
  probe.setTextFormat(Qt::PlainText);
  probe.prepare(QTransform(), FFont);
  FTickLabelMaxSize = length == 0 ? 0 : std::max(probe.size().width(), widest);
}

void TxxChartCustomAxis::SetBounds(const QRectF& Rect) {
  FBoundsRect = Rect;
}

// Keeps the full width and cuts the height to Extent: a label height of 14 with offset 5 and tick
// length 2 gives a strip of 21. Far keeps the top edge, Near the bottom one.
void TxxChartCustomAxisX::SetBounds(const QRectF& Rect) {
  FBoundsRect = Rect;
  if (FAlignment == TxxChartAxisAlignment::Far)
    FBoundsRect.setBottom(FBoundsRect.top() + Extent());
  else
    FBoundsRect.setTop(FBoundsRect.bottom() - Extent());
}

// Far keeps the right edge and Near the left one; the width becomes Extent, so the labels must be
// measured first.
void TxxChartCustomAxisY::SetBounds(const QRectF& Rect) {
  FBoundsRect = Rect;
  if (FAlignment == TxxChartAxisAlignment::Far)
    FBoundsRect.setLeft(FBoundsRect.right() - Extent());
  else
    FBoundsRect.setRight(FBoundsRect.left() + Extent());
}

// The flag is only ever raised, never cleared, so one flag can be passed through several axes to
// learn whether any of them moved.
void TxxChartCustomAxis::UpdateBounds(const QRectF& Rect, bool& Changed) {
  const QRectF before = FBoundsRect;
  SetBounds(Rect);
  Changed = Changed || before != FBoundsRect;
}

// Cuts this axis's strip off the area, using the bounds from SetBounds. A hidden axis takes no
// room, whatever its bounds are.
QRectF TxxChartCustomAxisX::AdjustDiagramArea(const QRectF& Area) const {
  if (!FVisible) return Area;
  QRectF area = Area;
  if (FAlignment == TxxChartAxisAlignment::Far)
    area.setTop(area.top() + FBoundsRect.height());
  else
    area.setBottom(area.bottom() - FBoundsRect.height());
  return area;
}

QRectF TxxChartCustomAxisY::AdjustDiagramArea(const QRectF& Area) const {
  if (!FVisible) return Area;
  QRectF area = Area;
  if (FAlignment == TxxChartAxisAlignment::Far)
    area.setRight(area.right() - FBoundsRect.width());
  else
    area.setLeft(area.left() + FBoundsRect.width());
  return area;
}

// Start point and scale come first because the tick positions are mapped through them, and
// overlaps can be judged only once the label rectangles exist.
void TxxChartCustomAxis::Calculate(const QRectF& DiagramArea) {
  FStartPoint = FRange->VisualMin();
  const double width = FRange->VisualWidth();
  // Pixels per data unit: 400 pixels over a width of 100 give 4. A scale of 0 marks a window
  // without width; every value then maps to the axis origin.
  FScale = SameValue(width, 0) ? 0 : std::max(0.0, GetLength(FBoundsRect.size())) / width;
  CalculateLineRect();
  CalculateTickPositions(DiagramArea);
  HideOverlappingLabels();
}

// The line runs along the edge of the strip that faces the diagram.
void TxxChartCustomAxisX::CalculateLineRect() {
  const QRectF& b = FBoundsRect;
  const double y = FAlignment == TxxChartAxisAlignment::Far ? b.bottom() : b.top();
  FLineRect = QRectF(QPointF(b.left(), y), QPointF(b.right(), y));
}

void TxxChartCustomAxisY::CalculateLineRect() {
  const QRectF& b = FBoundsRect;
  const double x = FAlignment == TxxChartAxisAlignment::Far ? b.left() : b.right();
  FLineRect = QRectF(QPointF(x, b.top()), QPointF(x, b.bottom()));
}

double TxxChartCustomAxisX::DataValueToCanvasValue(double DataValue) const {
  return CanvasMap()(DataValue);
}

// Inverse of CanvasMap. With scale 0 there is nothing to invert, so the start of the window is
// returned in place of a division by zero.
double TxxChartCustomAxisX::CanvasValueToDataValue(double CanvasValue) const {
  return FScale == 0 ? FStartPoint : (CanvasValue - FBoundsRect.left()) / FScale + FStartPoint;
}

double TxxChartCustomAxisY::DataValueToCanvasValue(double DataValue) const {
  return CanvasMap()(DataValue);
}

// Canvas coordinates grow downwards, so the distance is taken from the bottom: with bottom 300,
// scale 4 and start 0, the value 25 sits at 200, and 200 gives 25 back.
double TxxChartCustomAxisY::CanvasValueToDataValue(double CanvasValue) const {
  return FScale == 0 ? FStartPoint : (FBoundsRect.bottom() - CanvasValue) / FScale + FStartPoint;
}

// Needs both TextRect and a measured TextSize.
void TxxChartCustomAxis::PlaceText(TxxChartAxisTick& Tick, int Horizontal) {
  const QRectF& r = Tick.TextRect;
  const double x = Horizontal == 0  ? r.left() + (r.width() - Tick.TextSize.width()) / 2
                   : Horizontal > 0 ? r.right() - Tick.TextSize.width()
                                    : r.left();
  Tick.TextOrigin = QPointF(x, r.top() + (r.height() - Tick.TextSize.height()) / 2);
}

void TxxChartCustomAxisX::CalculateTickPositions(const QRectF& A) {
  const QRectF& b = FBoundsRect;
  const double l = TickLength;
  const double o = TickLabelOffset;
  const double m = FTickLabelMaxSize;
  const bool far = FAlignment == TxxChartAxisAlignment::Far;
  TxxChartAxisTick* crosshair = CrosshairTick();
  for (auto& owned : FTicks) {
    TxxChartAxisTick& tick = *owned;
    // Ticks outside the window keep old rectangles. That does no harm, because CalculateTicks has
    // already cleared their visibility flags.
    if (!tick.TickInVisibleRange) continue;
    const double p = DataValueToCanvasValue(tick.TickValue);
    tick.TickPosition = p;
    if (FTickVisible)
      tick.TickRect = far ? QRectF(QPointF(p, b.bottom() - l), QPointF(p, b.bottom()))
                          : QRectF(QPointF(p, b.top()), QPointF(p, b.top() + l));
    // The crosshair's line is drawn even when the axis has no grid lines of its own.
    if (FGridLineVisible || &tick == crosshair)
      tick.GridLineRect = far ? QRectF(QPointF(p, b.bottom()), QPointF(p, A.bottom()))
                              : QRectF(QPointF(p, A.top()), QPointF(p, b.top()));
    if (tick.TextVisible) {
      const double w = tick.TextSize.width();
      const double top = far ? b.bottom() - o - m : b.top() + l + o;
      tick.TextRect = QRectF(p - w / 2, top, w, m);
      PlaceText(tick, 0);
    }
  }
  // The crosshair's tick is a filled box behind its label, not a line, so it takes the label's
  // rectangle.
  if (crosshair) crosshair->TickRect = crosshair->TextRect;
}

void TxxChartCustomAxisY::CalculateTickPositions(const QRectF& A) {
  const QRectF& b = FBoundsRect;
  const double l = TickLength;
  const double o = TickLabelOffset;
  const bool far = FAlignment == TxxChartAxisAlignment::Far;
  TxxChartAxisTick* crosshair = CrosshairTick();
  for (auto& owned : FTicks) {
    TxxChartAxisTick& tick = *owned;
    if (!tick.TickInVisibleRange) continue;
    const double p = DataValueToCanvasValue(tick.TickValue);
    tick.TickPosition = p;
    if (FTickVisible)
      tick.TickRect = far ? QRectF(QPointF(b.left(), p), QPointF(b.left() + l, p))
                          : QRectF(QPointF(b.right() - l, p), QPointF(b.right(), p));
    if (FGridLineVisible || &tick == crosshair)
      tick.GridLineRect = far ? QRectF(QPointF(A.left(), p), QPointF(b.left(), p))
                              : QRectF(QPointF(b.right(), p), QPointF(A.right(), p));
    if (FTickLabelVisible) {
      const double h = tick.TextSize.height();
      // The rectangle spans the strip less the label offset, and the text is pushed to the side
      // nearest the diagram, so the labels line up along the axis line.
      tick.TextRect = far ? QRectF(QPointF(b.left() + o, p - h / 2), QPointF(b.right(), p + h / 2))
                          : QRectF(QPointF(b.left(), p - h / 2), QPointF(b.right() - o, p + h / 2));
      PlaceText(tick, far ? -1 : 1);
    }
  }
  // The box covers the full width of the strip, so it does not change size with the crosshair's
  // text.
  if (crosshair)
    crosshair->TickRect = QRectF(QPointF(b.left(), crosshair->TextRect.top()),
                                 QPointF(b.right(), crosshair->TextRect.bottom()));
}

// Goes through the ticks in ascending order and compares each label with the last one kept, which
// is its nearest neighbour. Labels 30 wide centred at 100, 120 and 140 keep the first and third.
// The crosshair takes no part and hides nothing.
void TxxChartCustomAxis::HideOverlappingLabels() {
  const TxxChartAxisTick* crosshair = CrosshairTick();
  const TxxChartAxisTick* last = nullptr;
  for (auto& owned : FTicks) {
    TxxChartAxisTick& tick = *owned;
    if (&tick == crosshair || !tick.TextVisible) continue;
    // A label that would stick out of the axis is hidden, never cut.
    const bool fits = FBoundsRect.contains(tick.TextRect) &&
                      tick.TextSize.width() <= tick.TextRect.width() + kZero &&
                      tick.TextSize.height() <= tick.TextRect.height() + kZero;
    if (!fits || (last && tick.TextRect.intersects(last->TextRect)))
      tick.TextVisible = false;
    else
      last = &tick;
  }
}

void TxxChartCustomAxis::Draw(QPainter& Canvas) const {
  const double ratio = CanvasPixelRatio(Canvas);
  QPen pen;
  // A flat cap ends the line at its end point; a square one would add half the pen's width at each
  // end.
  pen.setCapStyle(Qt::FlatCap);
  pen.setStyle(Qt::SolidLine);
  if (FVisible) {
    pen.setColor(QColor::fromRgba(Color));
    pen.setWidthF(Thickness);
    Canvas.setPen(pen);
    Canvas.drawLine(
        SnapLine(QLineF(FLineRect.topLeft(), FLineRect.bottomRight()), Thickness, ratio));
    pen.setWidthF(TickThickness);
    Canvas.setFont(FFont);
    // The crosshair is last in the list, so its box is painted over the ordinary labels beneath it
    // and its own text then goes on top.
    for (const auto& owned : FTicks) {
      const TxxChartAxisTick& tick = *owned;
      if (tick.TickVisible) {
        if (tick.TickStyle == TxxTickStyle::Rect) {
          Canvas.fillRect(SnapRect(tick.TickRect, ratio), QColor::fromRgba(tick.TickColor));
        } else {
          pen.setColor(QColor::fromRgba(tick.TickColor));
          Canvas.setPen(pen);
          Canvas.drawLine(SnapLine(QLineF(tick.TickRect.topLeft(), tick.TickRect.bottomRight()),
                                   TickThickness, ratio));
        }
      }
      if (tick.TextVisible) {
        Canvas.setPen(QColor::fromRgba(tick.TextColor));
        Canvas.drawStaticText(tick.TextOrigin, tick.TextLayout);
      }
    }
  }
  // Grid lines are outside the FVisible test, so a hidden axis can still show them. The
  // crosshair's line again comes last.
  pen.setColor(QColor::fromRgba(GridLineColor));
  pen.setWidthF(GridLineThickness);
  Canvas.setPen(pen);
  for (const auto& owned : FTicks) {
    const TxxChartAxisTick& tick = *owned;
    if (!tick.GridLineVisible) continue;
    pen.setColor(QColor::fromRgba(tick.GridLineColor));
    pen.setStyle(tick.GridLineStrokeDash);
    Canvas.setPen(pen);
    Canvas.drawLine(SnapLine(QLineF(tick.GridLineRect.topLeft(), tick.GridLineRect.bottomRight()),
                             GridLineThickness, ratio));
  }
}

// Must stay in step with Draw: something newly painted but not added here would leave a kept
// picture looking current. Each flag is written before the fields it governs, and the tick count
// before the ticks, so skipped fields cannot make two different layouts read alike.
void TxxChartCustomAxis::AppendPictureKey(std::vector<uint64_t>& Numbers,
                                          std::vector<QString>& Texts) const {
  const auto number = [&](double Value) { Numbers.push_back(std::bit_cast<uint64_t>(Value)); };
  const auto rect = [&](const QRectF& Rect) {
    number(Rect.left());
    number(Rect.top());
    number(Rect.width());
    number(Rect.height());
  };
  Numbers.push_back(FVisible);
  Numbers.push_back(Color);
  number(Thickness);
  number(TickThickness);
  Numbers.push_back(GridLineColor);
  number(GridLineThickness);
  rect(FLineRect);
  Texts.push_back(FFont.key());
  Numbers.push_back(FTicks.size());
  for (const auto& owned : FTicks) {
    const TxxChartAxisTick& tick = *owned;
    Numbers.push_back(tick.TickVisible);
    if (tick.TickVisible) {
      Numbers.push_back(static_cast<uint64_t>(tick.TickStyle));
      Numbers.push_back(tick.TickColor);
      rect(tick.TickRect);
    }
    Numbers.push_back(tick.TextVisible);
    if (tick.TextVisible) {
      Numbers.push_back(tick.TextColor);
      number(tick.TextOrigin.x());
      number(tick.TextOrigin.y());
      Texts.push_back(tick.TextLayout.text());
    }
    Numbers.push_back(tick.GridLineVisible);
    if (tick.GridLineVisible) {
      Numbers.push_back(tick.GridLineColor);
      Numbers.push_back(static_cast<uint64_t>(tick.GridLineStrokeDash));
      rect(tick.GridLineRect);
    }
  }
}

void TxxChartCustomAxis::Zoom(int Sign) {
  TxxChartRange& range = *FRange;
  // Half of the tenth goes to each end: a whole range of 0 to 100 with Sign 1 gives h = 5, so a
  // window of 0 to 100 becomes 5 to 95. With -1 the ends move outwards by the same amount.
  const double h = (range.WholeMax() - range.WholeMin()) * 0.1 * Sign / 2;
  range.SetVisualMin(range.VisualMin() + h);
  range.SetVisualMax(range.VisualMax() - h);
}

void TxxChartCustomAxis::Scroll(double Delta) {
  TxxChartRange& range = *FRange;
  const double width = range.VisualWidth();
  if (FScale == 0 || width == 0) return;
  const TxxChartDataRange extended = range.ExtendedWholeRange();
  // Works in pixels: t is the window's offset from the start of the extended range and g the
  // largest one possible. For a range of 0 to 100, a window of 20 to 40 and scale 10, t is 200 and
  // g 800. A Delta of 700 is held at 800, so w is 60 and the window becomes 80 to 100.
  const double t = (range.VisualMin() - extended.Min) * FScale;
  const double g = (extended.Range() - width) * FScale;
  const double v = std::max(0.0, std::min(g, t + Delta));
  if (v == t) return;
  const double w = (v - t) / FScale;
  // The end in the direction of travel moves first. Moving 20 to 40 up by 60 the other way round
  // would briefly set the minimum to 80, above the maximum of 40.
  if (w > 0) {
    range.SetVisualMax(range.VisualMax() + w);
    range.SetVisualMin(range.VisualMin() + w);
  } else {
    range.SetVisualMin(range.VisualMin() + w);
    range.SetVisualMax(range.VisualMax() + w);
  }
}

// Compared by address: a series counts for the very axis object it refers to, so primary and
// secondary axes gather their ranges separately.
bool TxxChartCustomAxisX::IsSeriesOnAxis(const TxxChartCustomSeries& Series) const {
  return &Series.AxisX() == this;
}
double TxxChartCustomAxisX::GetSeriesMin(const TxxChartCustomSeries& Series) const {
  return Series.ArgumentRange().Min;
}
double TxxChartCustomAxisX::GetSeriesMax(const TxxChartCustomSeries& Series) const {
  return Series.ArgumentRange().Max;
}
bool TxxChartCustomAxisY::IsSeriesOnAxis(const TxxChartCustomSeries& Series) const {
  return &Series.AxisY() == this;
}
// The vertical axis measures the series' values, where the horizontal one measures their
// arguments.
double TxxChartCustomAxisY::GetSeriesMin(const TxxChartCustomSeries& Series) const {
  return Series.ValueRange().Min;
}
double TxxChartCustomAxisY::GetSeriesMax(const TxxChartCustomSeries& Series) const {
  return Series.ValueRange().Max;
}

// Sets the fields directly, since the setters would call Changed on the chart from inside this
// constructor.
TxxChartSecondaryAxisX::TxxChartSecondaryAxisX(TxxChartEngine& Chart) : TxxChartCustomAxisX(Chart) {
  FVisible = false;
  FGridLineVisible = false;
}

TxxChartSecondaryAxisY::TxxChartSecondaryAxisY(TxxChartEngine& Chart) : TxxChartCustomAxisY(Chart) {
  FVisible = false;
  FGridLineVisible = false;
}

}  // namespace norvex::ui::chart
