// The chart as the trends screen sets it up, with 100,000 one-minute candles and their volume
// bars all visible on a 1280 x 800 image: a frame is a full layout plus the paint. The reference
// is one opaque fill of the same image, the cheapest full-frame paint there is. Prices are a
// random walk; volumes are log-normal (sigma 0.5), so the tallest bar is several times the
// typical one. The shortcuts of the chart's paint must leave the picture as filling every candle
// and bar in order leaves it: the differing pixel count is printed and must be 0.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "support/RatioReporter.h"
#include "ui/chart/ChartEngine.h"
#include "ui/chart/ChartPaint.h"
#include "ui/chart/ChartSeriesKinds.h"

namespace {

using namespace norvex::ui::chart;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kCandles = 100000;
constexpr TAlphaColor kAxisColor = 0xFF485D7D;
constexpr TAlphaColor kBackground = 0xFF200731;

struct TTrendsChart {
  TxxChartEngine Chart;
  TxxChartCandleSeries* Candles = nullptr;
  TxxChartTrendBarSeries* Bars = nullptr;
};

// The trends screen's candle chart, filled as its candle answer fills it.
void SetUp(TTrendsChart& Trends) {
  TxxChartEngine& chart = Trends.Chart;
  QFont font;
  font.setPixelSize(9);
  chart.SetPadding(QMarginsF(5, 5, 5, 5));
  chart.SetSize(QSizeF(kWidth, kHeight));
  chart.SetBackground(kBackground);
  const auto bracket = chart.UpdateBracket();
  chart.AxisX().SetDataType(TxxChartDataType::Time);
  chart.AxisX().AllowScale = true;
  chart.AxisX().HotTrack = true;
  chart.AxisX().SetFont(font);
  chart.AxisX().Color = kAxisColor;
  chart.AxisY().SetAlignment(TxxChartAxisAlignment::Far);
  chart.AxisY().HotTrack = true;
  chart.AxisY().SetFont(font);
  chart.AxisY().Color = kAxisColor;
  chart.SecondaryAxisY().SetVisible(false);
  chart.SecondaryAxisY().SetAlignment(TxxChartAxisAlignment::Far);
  chart.SecondaryAxisY().Range().SetSideMargin(0);
  Trends.Candles = chart.AddSeries<TxxChartCandleSeries>();
  Trends.Candles->BearishColor = 0xFFE33D32;
  Trends.Candles->BullishColor = 0xFF0D6BF1;
  Trends.Bars = chart.AddSeries<TxxChartTrendBarSeries>();
  Trends.Bars->BearishColor = 0x55E33D32;
  Trends.Bars->BullishColor = 0x550D6BF1;
  Trends.Bars->SetAxisY(&chart.SecondaryAxisY());

  std::mt19937 random(42);
  std::normal_distribution<double> move(0, 0.002);
  std::uniform_real_distribution<double> wick(0, 0.0015);
  std::lognormal_distribution<double> volume(0, 0.5);
  const double first = 46000;  // days
  const double minute = 1.0 / 1440;
  std::vector<TxxChartCandleDataPoint> candles;
  std::vector<TxxChartTrendBarDataPoint> bars;
  double price = 1.25;
  double low = price;
  double high = price;
  double most = 0;
  for (int i = 0; i < kCandles; ++i) {
    const double open = price;
    price = std::max(0.01, price + move(random));
    const double close = price;
    const TxxChartCandleDataPoint candle{first + i * minute, std::min(open, close) - wick(random),
                                         std::max(open, close) + wick(random), open, close};
    candles.push_back(candle);
    low = std::min(low, candle.Low);
    high = std::max(high, candle.High);
    const double v = volume(random);
    most = std::max(most, v);
    bars.push_back(
        {candle.Argument, v,
         close > open ? TxxChartCandleStickTrend::Bullish : TxxChartCandleStickTrend::Bearish});
  }
  const double span = candles.back().Argument - candles.front().Argument;
  chart.AxisX().SetStep(span / 5 + 1e-11);
  chart.AxisX().Range().SetSideMargin(span / kCandles / 2);
  Trends.Bars->BarWidth = double(kWidth) / kCandles - 4;
  Trends.Candles->SetPoints(candles);
  Trends.Bars->SetPoints(bars);
  chart.AxisY().Range().SetWholeMax(high);
  chart.AxisY().Range().SetWholeMin(low - 0.25 * (high - low));
  chart.SecondaryAxisY().Range().SetWholeMax(most / 0.2);
}

TTrendsChart& Trends() {
  static TTrendsChart* trends = [] {
    auto* made = new TTrendsChart;
    SetUp(*made);
    return made;
  }();
  return *trends;
}

QImage NewImage() {
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor::fromRgba(kBackground));
  return image;
}

// Every candle and bar filled on its own, in list order, on the chart's pixel grid.
void PaintEveryItem(const TTrendsChart& Trends, QPainter& Painter) {
  const double ratio = CanvasPixelRatio(Painter);
  Trends.Chart.PaintAxes(Painter);
  Painter.setClipRect(SnapRect(Trends.Chart.DiagramArea(), ratio), Qt::IntersectClip);
  for (const auto& candle : Trends.Candles->CanvasPoints()) {
    Painter.fillRect(SnapRect(candle.Stick, ratio), QColor::fromRgba(candle.Color));
    Painter.fillRect(SnapRect(candle.Body, ratio), QColor::fromRgba(candle.Color));
  }
  for (const auto& bar : Trends.Bars->CanvasPoints())
    Painter.fillRect(SnapRect(bar.Rect, ratio), QColor::fromRgba(bar.Color));
}

void BM_Chart100k(benchmark::State& state) {
  TTrendsChart& trends = Trends();
  QImage image = NewImage();
  for (auto _ : state) {
    trends.Chart.Layout();
    QPainter painter(&image);
    trends.Chart.Paint(painter);
  }
}

void BM_PlainFill(benchmark::State& state) {
  QImage image = NewImage();
  const QColor color = QColor::fromRgba(kBackground);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.fillRect(image.rect(), color);
  }
}

BENCHMARK(BM_Chart100k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainFill)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  TTrendsChart& trends = Trends();
  QImage ours = NewImage();
  QImage every = NewImage();
  {
    QPainter painter(&ours);
    trends.Chart.Paint(painter);
  }
  {
    QPainter painter(&every);
    PaintEveryItem(trends, painter);
  }
  long differing = 0;
  for (int y = 0; y < kHeight; ++y) {
    const auto* a = reinterpret_cast<const QRgb*>(ours.constScanLine(y));
    const auto* b = reinterpret_cast<const QRgb*>(every.constScanLine(y));
    for (int x = 0; x < kWidth; ++x) differing += a[x] != b[x];
  }

  norvex::bench::TRatioReporter reporter;
  if (!norvex::bench::RunBenchmarks(argc, argv, reporter)) return 1;
  std::printf("differing pixels against every item filled in order (0 is required): %ld\n",
              differing);
  const auto chart = reporter.Time("BM_Chart100k/real_time");
  const auto fill = reporter.Time("BM_PlainFill/real_time");
  if (chart) std::printf("chart_100k: %.3f ms/frame\n", *chart);
  if (chart && fill && *fill > 0)
    norvex::bench::PrintRatio("frame", "chart_100k", "plain_fill", norvex::bench::TBetter::Lower,
                              *chart / *fill);
  return differing == 0 ? 0 : 1;
}
