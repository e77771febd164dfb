// The series: ranges, canvas geometry, the fixes for thin bars and bulk point changes, and what
// lands on the pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ui/chart/ChartEngine.h"
#include "ui/chart/ChartPaint.h"
#include "ui/chart/ChartSeriesKinds.h"

namespace norvex::ui::chart {
namespace {

// Builds small charts and checks three stages: the ranges that series report to the axes, the
// canvas shapes laid out from them, and the pixels that Paint leaves. A change of points lays the
// chart out at once unless an update bracket is open, so the tests read CanvasPoints straight
// after it. The geometry tests mostly share the fixture's 400 by 300 chart, while the pixel tests
// build their own to vary size, padding and pixel ratio. For crowded charts Paint is compared with
// a plain reference drawing made from the same canvas points.
constexpr TAlphaColor kBull = 0xFF00C000;
constexpr TAlphaColor kBear = 0xFFC00000;
// Opaque like the two colours above and different from both, so a single pixel read back exactly
// tells what was painted there.
constexpr TAlphaColor kBackground = 0xFF000000;

class ChartSeries : public ::testing::Test {
 protected:
  ChartSeries() { Chart.SetSize(QSizeF(400, 300)); }
  // Adds a new series on each call. The chart keeps it, and the tests use the returned pointer
  // without deleting it.
  TxxChartCandleSeries* Candles() {
    auto* series = Chart.AddSeries<TxxChartCandleSeries>();
    series->BullishColor = kBull;
    series->BearishColor = kBear;
    return series;
  }
  // Canvas width of one axis step, taken as the difference of two converted values so that the
  // axis origin drops out. The cast is allowed because the fixture's Chart is not itself a const
  // object.
  double Step() const {
    const auto& x = const_cast<TxxChartEngine&>(Chart).AxisX();
    return x.DataValueToCanvasValue(x.CalculatedStep()) - x.DataValueToCanvasValue(0);
  }
  TxxChartEngine Chart;
};

TEST_F(ChartSeries, SingleCandleIsOneStepWideAndCentred) {
  auto* candles = Candles();
  // The order is argument, low, high, open, close. Here the close of 3 is above the open of 2,
  // which makes the candle bullish, and the wick runs from 4 down to 1.
  candles->AddPoint({5, 1, 4, 2, 3});
  const TxxChartCandleStick& candle = candles->CanvasPoints().at(0);
  const double x = Chart.AxisX().DataValueToCanvasValue(5);
  EXPECT_NEAR(candle.Body.width(), Step(), 1e-9);
  EXPECT_NEAR(candle.Body.center().x(), x, 1e-9);
  EXPECT_NEAR(candle.Stick.width(), 1, 1e-9);
  EXPECT_EQ(candle.Color, kBull);
  // Canvas y grows downwards, so the high gives the top of the wick and the low its bottom.
  EXPECT_NEAR(candle.Stick.top(), Chart.AxisY().DataValueToCanvasValue(4), 1e-9);
  EXPECT_NEAR(candle.Stick.bottom(), Chart.AxisY().DataValueToCanvasValue(1), 1e-9);
}

TEST_F(ChartSeries, CandleWidthFromSpacingOrOneStep) {
  auto* candles = Candles();
  // Arguments 0, 2 and 4 are two apart, and a body takes half of that spacing, the canvas width of
  // one argument unit.
  candles->SetPoints(
      std::vector<TxxChartCandleDataPoint>{{0, 1, 2, 1, 2}, {2, 1, 2, 1, 2}, {4, 1, 2, 1, 2}});
  const auto& x = Chart.AxisX();
  EXPECT_NEAR(candles->CanvasPoints()[0].Body.width(),
              (x.DataValueToCanvasValue(2) - x.DataValueToCanvasValue(0)) / 2, 1e-9);
  // Two candles on the same argument have a spacing of zero, which would give bodies without
  // width. The width falls back to one axis step, as for a single candle.
  candles->SetPoints(std::vector<TxxChartCandleDataPoint>{{3, 1, 2, 1, 2}, {3, 1, 2, 1, 2}});
  EXPECT_NEAR(candles->CanvasPoints()[0].Body.width(), Step(), 1e-9);
}

TEST_F(ChartSeries, EqualPricesAreBearishAndHalfAPixelTall) {
  auto* candles = Candles();
  // Open and close are both 2, so the body would have no height. It gets half a unit instead,
  // added above the price: its bottom stays at 2.
  candles->AddPoint({1, 1, 3, 2, 2});
  const TxxChartCandleStick& candle = candles->CanvasPoints().at(0);
  EXPECT_EQ(candle.Color, kBear);
  EXPECT_NEAR(candle.Body.height(), 0.5, 1e-9);
  EXPECT_NEAR(candle.Body.bottom(), Chart.AxisY().DataValueToCanvasValue(2), 1e-9);
}

TEST_F(ChartSeries, CandleValueRangeRunsFromLowToHigh) {
  auto* candles = Candles();
  // The low of 3 and the high of 9 come from different candles, so the range has to be gathered
  // over both and not taken from the first or the last.
  candles->AddPoint({1, 5, 9, 6, 7});
  candles->AddPoint({2, 3, 8, 4, 5});
  EXPECT_EQ(candles->ValueRange().Min, 3);
  EXPECT_EQ(candles->ValueRange().Max, 9);
  EXPECT_EQ(candles->ArgumentRange().Min, 1);
  EXPECT_EQ(candles->ArgumentRange().Max, 2);
}

TEST_F(ChartSeries, FixedWidthBarsStandOnTheDiagramBottom) {
  auto* bars = Chart.AddSeries<TxxChartTrendBarSeries>();
  // A fixed width in canvas units. It holds although the two bars below are only 0.1 apart in
  // argument and may overlap.
  bars->BarWidth = 10;
  // Puts zero outside the axis range, which shows that bars stand on the diagram's bottom edge and
  // not at the place of value zero.
  Chart.AxisY().Range().SetWholeMin(5);
  bars->SetPoints(std::vector<TxxChartTrendBarDataPoint>{
      {0, 10, TxxChartCandleStickTrend::Bullish}, {0.1, 20, TxxChartCandleStickTrend::Bearish}});
  ASSERT_EQ(bars->CanvasPoints().size(), 2u);
  for (const TxxChartBar& bar : bars->CanvasPoints()) {
    EXPECT_NEAR(bar.Rect.width(), 10, 1e-9);
    EXPECT_NEAR(bar.Rect.bottom(), Chart.DiagramArea().bottom(), 1e-9);
  }
  EXPECT_EQ(bars->CanvasPoints()[0].Color, bars->BullishColor);
}

// Reaches too thin a bar in three ways: a negative width, a width of 0.2, and 2000 points on a
// chart 400 wide, which leaves each at most 0.2 units. All must end one device pixel wide, which
// is 1 unit at ratio 1 and 0.5 at ratio 2.
TEST_F(ChartSeries, ThinBarsAreOneDevicePixelWide) {
  const struct {
    double BarWidth;
    int Points;
    double PixelRatio;
  } cases[] = {{-3, 2, 1}, {0.2, 2, 1}, {0, 2000, 1}, {-3, 2, 2}, {0, 2000, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.BarWidth << " " << c.Points << " " << c.PixelRatio);
    TxxChartEngine chart;
    chart.SetDevicePixelRatio(c.PixelRatio);
    chart.SetSize(QSizeF(400, 300));
    auto* bars = chart.AddSeries<TxxChartTrendBarSeries>();
    bars->BarWidth = c.BarWidth;
    std::vector<TxxChartTrendBarDataPoint> points;
    // The trend is left at its default, as only the widths are examined.
    for (int i = 0; i < c.Points; ++i) points.push_back({double(i), double(1 + i % 7)});
    bars->SetPoints(points);
    for (const TxxChartBar& bar : bars->CanvasPoints()) {
      EXPECT_NEAR(bar.Rect.width(), 1 / c.PixelRatio, 1e-9);
      // With a negative width the left edge would lie beyond the right one and the rectangle would
      // be inside out.
      EXPECT_LT(bar.Rect.left(), bar.Rect.right());
    }
  }
}

TEST_F(ChartSeries, CandlesInDescendingOrderAreNotInsideOut) {
  auto* candles = Candles();
  // Going from 4 to 2 the spacing is -2, and half of it would swap the edges of the body. The
  // width is held at one unit instead of falling back to an axis step.
  candles->SetPoints(std::vector<TxxChartCandleDataPoint>{{4, 1, 2, 1, 2}, {2, 1, 2, 1, 2}});
  for (const TxxChartCandleStick& candle : candles->CanvasPoints()) {
    EXPECT_LT(candle.Body.left(), candle.Body.right());
    EXPECT_NEAR(candle.Body.width(), 1, 1e-9);
  }
}

TEST_F(ChartSeries, OnePointAreaIsAZeroWidthTriangle) {
  auto* area = Chart.AddSeries<TxxChatAreaSeries>();
  area->AddPoint({2, 3});
  const QPolygonF& polygon = area->Poligon();
  // The corners are the bottom edge, the point itself and a closing corner at the same x as the
  // first. The size is asserted first because the lines below index into the polygon.
  ASSERT_EQ(polygon.size(), 3);
  EXPECT_EQ(polygon[0].x(), polygon[2].x());
  EXPECT_EQ(polygon[1], area->CanvasPoints()[0]);
  EXPECT_NEAR(polygon[0].y(), Chart.DiagramArea().bottom(), 1e-9);
  // Without points the polygon must be emptied too, or the old triangle would still be there to
  // paint.
  area->DeletePoint(0);
  EXPECT_TRUE(area->Poligon().isEmpty());
}

TEST_F(ChartSeries, DeletingTheLastPointLeavesTheRangeToTheOthers) {
  auto* a = Chart.AddSeries<TxxChartLineSeries>();
  auto* b = Chart.AddSeries<TxxChartLineSeries>();
  a->AddPoint({0, 100});
  b->AddPoint({1, 2});
  b->AddPoint({3, 4});
  ASSERT_EQ(Chart.AxisY().Range().WholeMax(), 100);
  // Takes away the only point at 100 and at argument 0. What remains is b, with values 2 to 4 and
  // arguments from 1, and both axes must shrink to that.
  a->DeletePoint(0);
  EXPECT_FALSE(a->RangeAssigned());
  // An unassigned range reads as zero, which looks like a real value. RangeAssigned is what tells
  // the two apart.
  EXPECT_EQ(a->ValueRange().Max, 0);
  EXPECT_EQ(Chart.AxisY().Range().WholeMin(), 2);
  EXPECT_EQ(Chart.AxisY().Range().WholeMax(), 4);
  EXPECT_EQ(Chart.AxisX().Range().WholeMin(), 1);
  // Series a is empty now, so even index 0 is out of range. The next two lines use index 2 with
  // two points and with two series, the first index past the end.
  EXPECT_THROW(a->DeletePoint(0), std::out_of_range);
  EXPECT_THROW(b->GetDataPoint(2), std::out_of_range);
  EXPECT_THROW(Chart.GetSeries(2), std::out_of_range);
}

// A price feed may carry a NaN or infinite value; wherever it comes, it must neither take over the
// ranges (NaN first used to stick and empty the axes) nor stretch them.
TEST_F(ChartSeries, PointsWithoutAFinitePlaceAreLeftOutOfTheRanges) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct TCase {
    const char* Name;
    std::vector<TxxChartDataPoint> Points;
  };
  // Each case holds the good points (1, 2) and (3, 4) plus one bad one, so the same ranges, 1 to 3
  // and 2 to 4, are expected throughout. In the second case the value 9 is finite but has no
  // argument, and it must not raise the maximum.
  const TCase cases[] = {
      {"NaN value first", {{0, nan}, {1, 2}, {3, 4}}},
      {"NaN argument first", {{nan, 9}, {1, 2}, {3, 4}}},
      {"NaN value in the middle", {{1, 2}, {2, nan}, {3, 4}}},
      {"infinite value", {{1, 2}, {2, inf}, {3, 4}}},
      {"minus infinite argument", {{-inf, 3}, {1, 2}, {3, 4}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TxxChartEngine chart;
    chart.SetSize(QSizeF(400, 300));
    auto* line = chart.AddSeries<TxxChartLineSeries>();
    line->SetPoints(c.Points);
    // Asserted, since the range values compared below mean nothing while no range is assigned.
    ASSERT_TRUE(line->RangeAssigned());
    EXPECT_EQ(line->ArgumentRange().Min, 1);
    EXPECT_EQ(line->ArgumentRange().Max, 3);
    EXPECT_EQ(line->ValueRange().Min, 2);
    EXPECT_EQ(line->ValueRange().Max, 4);
    EXPECT_EQ(chart.AxisY().Range().WholeMax(), 4);
    // More than one tick shows that the axis can still be divided, which a range spoilt by NaN or
    // infinity would prevent.
    EXPECT_GT(chart.AxisY().TickCount(), 1);
  }
  auto* candles = Candles();
  // Leaves no trace in the ranges, not even its finite argument 0. The next candle has an infinite
  // high but still counts with its argument, so the arguments start at 1, while the highest value
  // is the 8 of the last candle.
  candles->AddPoint({0, nan, nan, nan, nan});
  candles->AddPoint({1, 5, inf, 6, 7});
  candles->AddPoint({2, 3, 8, 4, 5});
  EXPECT_EQ(candles->ValueRange().Min, 3);
  EXPECT_EQ(candles->ValueRange().Max, 8);
  EXPECT_EQ(candles->ArgumentRange().Min, 1);
}

TEST_F(ChartSeries, InvisibleSeriesGivesNoRange) {
  auto* a = Chart.AddSeries<TxxChartLineSeries>();
  auto* b = Chart.AddSeries<TxxChartLineSeries>();
  a->AddPoint({0, 100});
  b->AddPoint({0, 1});
  b->AddPoint({1, 2});
  // Hiding keeps the points and only takes their share out of the axis range, which is why showing
  // the series again brings 100 back without adding anything.
  a->SetVisible(false);
  EXPECT_EQ(Chart.AxisY().Range().WholeMax(), 2);
  a->SetVisible(true);
  EXPECT_EQ(Chart.AxisY().Range().WholeMax(), 100);
}

TEST_F(ChartSeries, SetPointsEqualsAddingOneByOneWithOneLayout) {
  std::vector<TxxChartCandleDataPoint> points;
  // Lows run from 8 to 10, highs from 20 to 24 and closes from 12 to 15 against a fixed open of
  // 12. Every fourth candle therefore has equal prices, and the comparison covers bullish and
  // bearish bodies.
  for (int i = 0; i < 50; ++i)
    points.push_back({i * 0.5, 10.0 - i % 3, 20.0 + i % 5, 12, 15.0 - i % 4});
  auto* oneByOne = Candles();
  for (const auto& point : points) oneByOne->AddPoint(point);

  // A second chart of the fixture's size, so that the same points must land on the same canvas
  // places. In one shared chart the two series would feed the same axes.
  TxxChartEngine other;
  other.SetSize(QSizeF(400, 300));
  auto* bulk = other.AddSeries<TxxChartCandleSeries>();
  const int layouts = other.LayoutCount();
  bulk->SetPoints(points);
  EXPECT_EQ(other.LayoutCount(), layouts + 1);
  EXPECT_EQ(bulk->ValueRange().Min, oneByOne->ValueRange().Min);
  EXPECT_EQ(bulk->ValueRange().Max, oneByOne->ValueRange().Max);
  EXPECT_EQ(bulk->ArgumentRange().Max, oneByOne->ArgumentRange().Max);
  // Both lists must be equally long before the loop indexes them side by side.
  ASSERT_EQ(bulk->CanvasPoints().size(), oneByOne->CanvasPoints().size());
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(bulk->CanvasPoints()[i].Body, oneByOne->CanvasPoints()[i].Body);
    EXPECT_EQ(bulk->CanvasPoints()[i].Stick, oneByOne->CanvasPoints()[i].Stick);
  }

  const int before = other.LayoutCount();
  // Clearing is a bulk change as well: one layout for all 50 points, after which neither range nor
  // canvas points remain.
  bulk->Clear();
  EXPECT_EQ(other.LayoutCount(), before + 1);
  EXPECT_FALSE(bulk->RangeAssigned());
  EXPECT_TRUE(bulk->CanvasPoints().empty());
}

TEST_F(ChartSeries, UpdateBracketLaysOutOnce) {
  auto* bars = Chart.AddSeries<TxxChartTrendBarSeries>();
  const int before = Chart.LayoutCount();
  {
    const auto outer = Chart.UpdateBracket();
    {
      // Closing this inner bracket must not lay out, because the outer one is still open. Ten
      // points and a range change then cost a single layout, made when the outer bracket closes.
      const auto inner = Chart.UpdateBracket();
      for (int i = 0; i < 10; ++i) bars->AddPoint({double(i), 1});
    }
    Chart.AxisY().Range().SetWholeMax(5);
    EXPECT_EQ(Chart.LayoutCount(), before);
  }
  EXPECT_EQ(Chart.LayoutCount(), before + 1);
}

// A known candle and bar on a black image: the body in the bullish colour, the bar above the
// diagram cut at its top.
QImage Render(TxxChartEngine& Chart, QSize Size, double PixelRatio) {
  // Size is in chart units and the image in device pixels, so 200 by 150 at ratio 2 becomes 400 by
  // 300. The callers give the chart the same ratio, as its layout depends on it.
  QImage image(Size * PixelRatio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(PixelRatio);
  image.fill(QColor::fromRgba(kBackground));
  QPainter painter(&image);
  Chart.Paint(painter);
  return image;
}

TEST_F(ChartSeries, CandleAndBarPixels) {
  for (const double ratio : {1.0, 2.0}) {
    SCOPED_TRACE(ratio);
    TxxChartEngine chart;
    chart.SetDevicePixelRatio(ratio);
    chart.SetPadding(QMarginsF(10, 10, 10, 10));
    chart.SetSize(QSizeF(200, 150));
    // Fixed limits keep the bar's value of 50 from stretching the axis, so the bar really runs out
    // of the top.
    chart.AxisY().Range().SetWholeMin(0);
    chart.AxisY().Range().SetWholeMax(10);
    chart.AxisY().SetGridLineVisible(false);
    chart.AxisX().SetGridLineVisible(false);
    auto* candles = chart.AddSeries<TxxChartCandleSeries>();
    candles->BullishColor = kBull;
    candles->BearishColor = kBear;
    candles->AddPoint({1, 2, 8, 3, 7});
    auto* bars = chart.AddSeries<TxxChartTrendBarSeries>();
    bars->BullishColor = 0xFF0000FF;
    bars->BarWidth = 6;
    // Argument 1.4 sets the bar to the right of the candle at 1, so each can be probed on its own
    // pixel.
    bars->AddPoint({1.4, 50, TxxChartCandleStickTrend::Bullish});
    const QImage image = Render(chart, QSize(200, 150), ratio);

    const QRectF body = candles->CanvasPoints()[0].Body;
    // Two units inside the left edge keeps the probe clear of the edge's rounding and of the wick
    // in the middle. Multiplying by the ratio turns chart units into the device pixels that
    // pixel() expects.
    const QPoint inBody = (QPointF(body.left() + 2, body.center().y()) * ratio).toPoint();
    EXPECT_EQ(image.pixel(inBody), kBull);
    const QRectF bar = bars->CanvasPoints()[0].Rect;
    const QRectF area = chart.DiagramArea();
    // Two units below the top of the diagram, a height the bar reaches only because its value lies
    // far above the axis maximum.
    const QPoint inBar = (QPointF(bar.center().x(), area.top() + 2) * ratio).toPoint();
    EXPECT_EQ(image.pixel(inBar), 0xFF0000FFu);
    // Nothing of the series outside the diagram.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        // Turns a device pixel back into chart units. At ratio 2 the added 0.25 is the middle of
        // the pixel; at ratio 1 it is a point inside it.
        const QPointF at(x / ratio + 0.25, y / ratio + 0.25);
        const QRgb pixel = image.pixel(x, y);
        // One unit of slack on each side, since shapes and clip are rounded to whole device pixels
        // and may pass the exact edge slightly.
        if (!area.adjusted(-1, -1, 1, 1).contains(at)) {
          ASSERT_TRUE(pixel != kBull && pixel != 0xFF0000FF) << x << "," << y;
        }
      }
  }
}

// A candle with NaN prices has no place: none of its pixels may land anywhere (its wick used to
// be converted from NaN to whole pixels, which is undefined).
TEST_F(ChartSeries, CandleWithoutPricesPaintsNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  TxxChartEngine chart;
  chart.SetPadding(QMarginsF(10, 10, 10, 10));
  chart.SetSize(QSizeF(200, 150));
  chart.AxisY().SetGridLineVisible(false);
  chart.AxisX().SetGridLineVisible(false);
  // The candle gives the axis no range of its own, so a fixed one is set to have a working scale
  // that the NaN prices could be converted with.
  chart.AxisY().Range().SetWholeMin(0);
  chart.AxisY().Range().SetWholeMax(10);
  auto* candles = chart.AddSeries<TxxChartCandleSeries>();
  candles->BullishColor = kBull;
  candles->BearishColor = kBear;
  candles->AddPoint({1, nan, nan, nan, nan});
  const QImage image = Render(chart, QSize(200, 150), 1);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      ASSERT_TRUE(pixel != kBull && pixel != kBear) << x << "," << y;
    }
  QImage canvas(100, 100, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&canvas);
  const TRectFiller filler(painter, QRectF(0, 0, 100, 100));
  // Asks the filler directly about a rectangle whose top is NaN. It must come out empty, whatever
  // the finite edges are.
  EXPECT_TRUE(filler.Visible(QRectF(QPointF(5, nan), QPointF(6, 50))).Empty());
}

TEST_F(ChartSeries, AxisLinesCoverWholeDevicePixels) {
  for (const double ratio : {1.0, 2.0}) {
    SCOPED_TRACE(ratio);
    TxxChartEngine chart;
    chart.SetDevicePixelRatio(ratio);
    // Padding of 10.3 places the axis between pixels: 150 less 10.3 is 139.7, or 279.4 device
    // pixels at ratio 2. Drawn there unrounded, the line would be smeared over two rows in mixed
    // shades.
    chart.SetPadding(QMarginsF(10.3, 10.3, 10.3, 10.3));
    chart.SetSize(QSizeF(200, 150));
    chart.AxisX().Color = 0xFFFFFFFF;
    // Ticks, labels, grid lines and the other axis are switched off so that the tested column can
    // meet nothing but the axis line.
    chart.AxisX().SetTickVisible(false);
    chart.AxisX().SetTickLabelVisible(false);
    chart.AxisY().SetVisible(false);
    chart.AxisY().SetGridLineVisible(false);
    chart.AxisX().SetGridLineVisible(false);
    const QImage image = Render(chart, QSize(200, 150), ratio);
    // One column through the axis line: white rows only, as many as the line is device pixels.
    const int x = static_cast<int>(100 * ratio);
    int white = 0;
    for (int y = 0; y < image.height(); ++y) {
      const QRgb pixel = image.pixel(x, y);
      // Any shade between white and black would mean a partly covered row.
      EXPECT_TRUE(pixel == 0xFFFFFFFF || pixel == kBackground) << y;
      white += pixel == 0xFFFFFFFF;
    }
    EXPECT_EQ(white, static_cast<int>(ratio));
  }
}

// Every candle and bar filled one by one in list order, as the series describe them.
void PaintEveryItem(const TxxChartEngine& Chart, QPainter& Painter) {
  const double ratio = CanvasPixelRatio(Painter);
  Chart.PaintAxes(Painter);
  // Set after the axes so that they are not cut to the diagram, and intersected so that a clip
  // already on the painter still holds.
  Painter.setClipRect(SnapRect(Chart.DiagramArea(), ratio), Qt::IntersectClip);
  for (int i = 0; i < Chart.SeriesCount(); ++i) {
    const TxxChartCustomSeries& series = Chart.GetSeries(i);
    if (const auto* candles = dynamic_cast<const TxxChartCandleSeries*>(&series))
      for (const auto& candle : candles->CanvasPoints()) {
        Painter.fillRect(SnapRect(candle.Stick, ratio), QColor::fromRgba(candle.Color));
        Painter.fillRect(SnapRect(candle.Body, ratio), QColor::fromRgba(candle.Color));
      }
    if (const auto* bars = dynamic_cast<const TxxChartTrendBarSeries*>(&series))
      for (const auto& bar : bars->CanvasPoints())
        Painter.fillRect(SnapRect(bar.Rect, ratio), QColor::fromRgba(bar.Color));
  }
}

// Uses the same canvas format and fill as Render, but takes the size from the chart. Render must
// be given that size too, or the images differ before anything is painted.
QImage RenderEveryItem(const TxxChartEngine& Chart, double PixelRatio) {
  QImage every(Chart.Size().toSize() * PixelRatio, QImage::Format_ARGB32_Premultiplied);
  every.setDevicePixelRatio(PixelRatio);
  every.fill(QColor::fromRgba(kBackground));
  QPainter painter(&every);
  PaintEveryItem(Chart, painter);
  return every;
}

TEST_F(ChartSeries, PaintMatchesFillingEveryItemInOrder) {
  for (const double ratio : {1.0, 2.0}) {
    SCOPED_TRACE(ratio);
    TxxChartEngine chart;
    chart.SetDevicePixelRatio(ratio);
    chart.SetPadding(QMarginsF(5, 5, 5, 5));
    chart.SetSize(QSizeF(320, 240));
    auto* candles = chart.AddSeries<TxxChartCandleSeries>();
    candles->BullishColor = 0xFF0D6BF1;
    candles->BearishColor = 0xFFE33D32;
    auto* bars = chart.AddSeries<TxxChartTrendBarSeries>();
    // An alpha of 0x55 lets a third of the colour through, so bars sharing a column darken with
    // each layer. A bar left out, doubled or out of order then changes the pixel.
    bars->BullishColor = 0x550D6BF1;
    bars->BearishColor = 0x55E33D32;
    // Comes to about -3.9, so these bars too end up one device pixel wide.
    bars->BarWidth = 320.0 / 3000 - 4;
    bars->SetAxisY(&chart.SecondaryAxisY());
    // A fixed seed gives the same prices and volumes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<TxxChartCandleDataPoint> points;
    std::vector<TxxChartTrendBarDataPoint> volumes;
    double price = 100;
    for (int i = 0; i < 3000; ++i) {
      const double open = price;
      price += unit(random) - 0.5;
      const double close = price;
      points.push_back({double(i), std::min(open, close) - unit(random),
                        std::max(open, close) + unit(random), open, close});
      // Volumes stay below 300 + 250 = 550.
      volumes.push_back(
          {double(i), unit(random) * 300 + 250 * unit(random) * unit(random),
           close > open ? TxxChartCandleStickTrend::Bullish : TxxChartCandleStickTrend::Bearish});
    }
    {
      const auto bracket = chart.UpdateBracket();
      candles->SetPoints(points);
      bars->SetPoints(volumes);
      chart.SecondaryAxisY().Range().SetSideMargin(0);
      // The maximum becomes 2750, five times the largest possible volume, so the bars keep to the
      // lower part of the diagram.
      chart.SecondaryAxisY().Range().SetWholeMax(550 / 0.2);
    }
    EXPECT_TRUE(Render(chart, QSize(320, 240), ratio) == RenderEveryItem(chart, ratio));

    // A frame painted again with nothing changed keeps what it derived; every change below must
    // still reach the pixels.
    const std::function<void()> changes[] = {
        [&] {
          const auto bracket = chart.UpdateBracket();
          candles->BullishColor = 0xFF20A020;
          bars->BearishColor = 0x66A02020;
        },
        [&] { chart.AxisX().Zoom(1); },
        [&] { chart.SetSize(QSizeF(300, 260)); },
        [&] {
          points.resize(2000);
          candles->SetPoints(points);
        },
        [&] { bars->DeletePoint(0); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
      SCOPED_TRACE(i);
      changes[i]();
      // Read again after each change, because one of them resizes the chart.
      const QSize size = chart.Size().toSize();
      EXPECT_TRUE(Render(chart, size, ratio) == RenderEveryItem(chart, ratio));
      // The first comparison paints right after the change, when derived data has to be made anew;
      // this one paints once more with nothing changed and so tests what was kept.
      EXPECT_TRUE(Render(chart, size, ratio) == RenderEveryItem(chart, ratio));
    }
  }
}

// The painter's own drawing of an area series: its polygon under its polyline, as the chart
// leaves the canvas after the axes (a thin solid pen with flat ends), clipped to the diagram.
void PaintAreaShape(const TxxChartEngine& Chart, const TxxChatAreaSeries& Area, QImage& Image) {
  QPainter painter(&Image);
  painter.setClipRect(SnapRect(Chart.DiagramArea(), Image.devicePixelRatio()));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgba(Area.AreaColor));
  painter.drawPolygon(Area.Poligon());
  QPen pen(QColor::fromRgba(Area.Color), 1);
  // The default square cap would carry the line half a pen width past its first and last point.
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  painter.drawPolyline(Area.CanvasPoints().data(), static_cast<int>(Area.CanvasPoints().size()));
}

// Pixels whose colour is off by more than a quarter of a channel's range.
int FarPixels(const QImage& A, const QImage& B) {
  int far = 0;
  for (int y = 0; y < A.height(); ++y)
    for (int x = 0; x < A.width(); ++x) {
      const QRgb a = A.pixel(x, y), b = B.pixel(x, y);
      const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
      far += d > 64;
    }
  return far;
}

// An area series of a few points is the painter's own shape, pixel for pixel; one with more
// points than pixel columns (a deep order book) is drawn per column and must still look the same.
TEST_F(ChartSeries, AreaPixelsMatchThePaintersShape) {
  struct Case {
    const char* Name;
    int Points;
    bool Exact;
  };
  // The diagram is at most 230 units wide, which is 460 device columns at ratio 2. Twelve points
  // lie far below that and 1500 well above it, so each case stays on its side at both ratios.
  const Case cases[] = {{"few points", 12, true}, {"more points than columns", 1500, false}};
  for (const Case& c : cases)
    for (const double ratio : {1.0, 2.0}) {
      SCOPED_TRACE(std::string(c.Name) + " at " + std::to_string(ratio));
      TxxChartEngine chart;
      chart.SetDevicePixelRatio(ratio);
      chart.SetPadding(QMarginsF(5, 5, 5, 5));
      chart.SetSize(QSizeF(240, 160));
      auto* area = chart.AddSeries<TxxChatAreaSeries>();
      std::vector<TxxChartDataPoint> points;
      // Values climb from 1 to 7 and drop back, so in the crowded case one column holds several
      // steep strokes, the hardest input for drawing per column.
      for (int i = 0; i < c.Points; ++i) points.push_back({100.0 + i, 1.0 + i % 7});
      area->SetPoints(points);
      const QSize size = chart.Size().toSize();
      // The same chart without the series' colours, then the shape drawn over it.
      QImage expected = Render(chart, size, ratio);
      area->Color = 0xFF0D6BF1;
      area->AreaColor = 0x220D6BF1;
      PaintAreaShape(chart, *area, expected);
      const QImage drawn = Render(chart, size, ratio);
      if (c.Exact) {
        EXPECT_TRUE(drawn == expected);
      } else {
        const QRectF diagram = chart.DiagramArea();
        const int pixels = static_cast<int>(diagram.width() * diagram.height() * ratio * ratio);
        // Only the band's antialiased ends and the joins' tips may come out otherwise; a column
        // short of the stroke's reach leaves a gap the height of the chart.
        EXPECT_LE(FarPixels(drawn, expected), pixels / 50);
      }
    }
}

}  // namespace
}  // namespace norvex::ui::chart
