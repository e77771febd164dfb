// The picture a chart with a background keeps: an unchanged chart puts it back, every change of
// what it shows draws it anew, and either way the pixels are those of drawing every layer.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <functional>
#include <vector>

#include "ui/chart/ChartEngine.h"
#include "ui/chart/ChartSeriesKinds.h"

namespace norvex::ui::chart {
namespace {

// Tests the kept picture from outside, by counting how often the chart makes one and by comparing
// pixels. Two of the tests paint a filled chart through KeptPicture, then again through
// DrawnPicture, which switches the background off, and the two images must be equal. The third
// paints straight onto its own canvases and expects no picture at all. PictureCount is read before
// DrawnPicture runs, because that helper changes the background of the very chart under test.
constexpr TAlphaColor kPictureBackground = 0xFF200731;
constexpr TAlphaColor kPictureOtherBackground = 0xFFF4F4F4;

// A chart as the trends screen makes one: candles, translucent volume bars on a second axis and
// an area, over an opaque background.
struct TPictureChart {
  TPictureChart() {
    Chart.SetSize(QSizeF(240, 160));
    Chart.SetPadding(QMarginsF(5, 5, 5, 5));
    // Holds layout back until the constructor ends. Without it each of the 300 AddPoint calls
    // below would lay the whole chart out again.
    const auto bracket = Chart.UpdateBracket();
    Chart.AxisX().AllowScale = true;
    Chart.AxisX().HotTrack = true;
    Chart.AxisY().SetAlignment(TxxChartAxisAlignment::Far);
    Chart.SecondaryAxisY().SetVisible(false);
    Candles = Chart.AddSeries<TxxChartCandleSeries>();
    Candles->BullishColor = 0xFF0D6BF1;
    Candles->BearishColor = 0xFFE33D32;
    Bars = Chart.AddSeries<TxxChartTrendBarSeries>();
    Bars->BullishColor = 0x550D6BF1;
    Bars->BearishColor = 0x55E33D32;
    Bars->SetAxisY(&Chart.SecondaryAxisY());
    Area = Chart.AddSeries<TxxChatAreaSeries>();
    Area->Color = 0xFF00C000;
    Area->AreaColor = 0x4000C000;
    std::vector<TxxChartCandleDataPoint> candles;
    std::vector<TxxChartTrendBarDataPoint> bars;
    // Remainders give uneven but repeatable prices: opens run from 10 to 13.6 and closes from 10
    // to 13. At i = 0 both are 10, so the low is 9.8, the high is 10.2 and the volume bar counts
    // as bearish. With 300 points on a chart 240 wide, neighbours share pixel columns.
    for (int i = 0; i < 300; ++i) {
      const double open = 10 + (i * 7 % 13) * 0.3;
      const double close = 10 + (i * 5 % 11) * 0.3;
      candles.push_back(
          {double(i), std::min(open, close) - 0.2, std::max(open, close) + 0.2, open, close});
      bars.push_back(
          {double(i), 1.0 + i % 9,
           close > open ? TxxChartCandleStickTrend::Bullish : TxxChartCandleStickTrend::Bearish});
      Area->AddPoint({double(i), 10 + (i % 17) * 0.2});
    }
    Candles->SetPoints(candles);
    Bars->SetPoints(bars);
  }
  TxxChartEngine Chart;
  TxxChartCandleSeries* Candles = nullptr;
  TxxChartTrendBarSeries* Bars = nullptr;
  TxxChatAreaSeries* Area = nullptr;
};

// The image holds Scale times as many pixels each way, while the painter still works in chart
// units: a 240 by 160 chart at scale 2 gets 480 by 320 pixels.
QImage PictureCanvas(const TxxChartEngine& Chart, int Scale, TAlphaColor Fill) {
  QImage image((Chart.Size() * Scale).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(Scale);
  image.fill(QColor::fromRgba(Fill));
  return image;
}

// The chart painted with its kept picture, on a canvas of another colour.
QImage KeptPicture(const TxxChartEngine& Chart, int Scale = 1) {
  // This grey differs from both test backgrounds, so a spot the chart failed to cover would show
  // up when compared with DrawnPicture.
  QImage image = PictureCanvas(Chart, Scale, 0xFF808080);
  QPainter painter(&image);
  Chart.Paint(painter);
  return image;
}

// Every layer drawn anew: without a background the chart keeps no picture, so it is drawn on a
// canvas of the background's colour.
QImage DrawnPicture(TxxChartEngine& Chart, int Scale = 1) {
  // Remembered so that the canvas can be filled with it and the chart gets it back below. The
  // caller's chart therefore ends with the background it came with.
  const TAlphaColor background = Chart.Background();
  Chart.SetBackground(0);
  QImage image = PictureCanvas(Chart, Scale, background);
  {
    QPainter painter(&image);
    Chart.Paint(painter);
  }
  Chart.SetBackground(background);
  return image;
}

TEST(ChartPicture, UnchangedChartPutsItsPictureBack) {
  TPictureChart chart;
  chart.Chart.SetBackground(kPictureBackground);
  const QImage first = KeptPicture(chart.Chart);
  // Taken after the first paint, so the later check counts only pictures made by the second one.
  const int drawn = chart.Chart.PictureCount();
  // A layout that changes nothing must not cost a new picture either.
  chart.Chart.Layout();
  const QImage second = KeptPicture(chart.Chart);
  EXPECT_EQ(chart.Chart.PictureCount(), drawn);
  EXPECT_EQ(second, first);
  EXPECT_EQ(first, DrawnPicture(chart.Chart));
}

TEST(ChartPicture, EveryChangeOfWhatItShowsDrawsItAnew) {
  const struct {
    const char* Change;
    std::function<void(TPictureChart&)> Make;
    // Device pixels per chart unit for the second paint only; the first is at scale 1.
    int Scale = 1;
  } cases[] = {
      {"a new candle",
       [](TPictureChart& C) {
         // The low of 9 lies under the lowest price so far, 9.8, so this candle widens the value
         // range as well as adding a shape at argument 300.
         C.Candles->AddPoint({300, 9, 12, 10, 11});
       }},
      {"points replaced",
       [](TPictureChart& C) {
         C.Area->SetPoints(std::vector<TxxChartDataPoint>{{0, 10}, {150, 12}, {299, 11}});
       }},
      {"a resize", [](TPictureChart& C) { C.Chart.SetSize(QSizeF(200, 180)); }},
      {"another scale", [](TPictureChart&) {}, 2},
      {"another background (theme)",
       [](TPictureChart& C) { C.Chart.SetBackground(kPictureOtherBackground); }},
      {"an axis colour (a plain field)",
       [](TPictureChart& C) { C.Chart.AxisY().Color = 0xFFFF00FF; }},
      {"an area colour (a plain field)", [](TPictureChart& C) { C.Area->AreaColor = 0x80FF0000; }},
      {"candle colours, laid out",
       [](TPictureChart& C) {
         // Assigning the field is followed by a layout here and by another in the loop, yet only
         // one new picture may result.
         C.Candles->BullishColor = 0xFFFFFFFF;
         C.Chart.Layout();
       }},
      {"a series hidden", [](TPictureChart& C) { C.Bars->SetVisible(false); }},
      {"a zoom", [](TPictureChart& C) { C.Chart.Wheel(120); }},
      {"the crosshair", [](TPictureChart& C) { C.Chart.PointerDown(QPointF(100, 60)); }},
  };
  // Each case starts from a fresh chart, so no change builds on an earlier one.
  for (const auto& c : cases) {
    TPictureChart chart;
    chart.Chart.SetBackground(kPictureBackground);
    const QImage before = KeptPicture(chart.Chart);
    const int drawn = chart.Chart.PictureCount();
    c.Make(chart);
    chart.Chart.Layout();
    const QImage after = KeptPicture(chart.Chart, c.Scale);
    // Exactly one more: an unchanged count would mean a stale picture, a higher one needless
    // drawing.
    EXPECT_EQ(chart.Chart.PictureCount(), drawn + 1) << c.Change;
    // Proves that the change is visible at all. For the resize and the other scale the images
    // differ in size already, so there the comparison with DrawnPicture carries the test.
    EXPECT_NE(after, before) << c.Change;
    EXPECT_EQ(after, DrawnPicture(chart.Chart, c.Scale)) << c.Change;
  }
}

TEST(ChartPicture, NoBackgroundOrAClippedCanvasKeepsNothing) {
  TPictureChart chart;
  QImage image = PictureCanvas(chart.Chart, 1, kPictureBackground);
  {
    QPainter painter(&image);
    chart.Chart.Paint(painter);
  }
  // Still zero after a full paint, since this chart has had no background yet.
  EXPECT_EQ(chart.Chart.PictureCount(), 0);
  chart.Chart.SetBackground(kPictureBackground);
  QImage clipped = PictureCanvas(chart.Chart, 1, 0xFF808080);
  {
    QPainter painter(&clipped);
    // The clip leaves out most of the 240 by 160 chart. A picture kept from such a paint would
    // lack the rest when put back on an unclipped canvas.
    painter.setClipRect(QRect(0, 0, 100, 100));
    chart.Chart.Paint(painter);
  }
  EXPECT_EQ(chart.Chart.PictureCount(), 0);
  EXPECT_EQ(clipped.pixel(150, 120), 0xFF808080u);  // outside the caller's clip: untouched
}

}  // namespace
}  // namespace norvex::ui::chart
