// The trends screen at 375 x 720 and scale 2 as a phone shows it: a day of 1,000 one-minute
// candles with their volume bars, and the depth view of a book of 500 lines a side. A frame is one
// repaint of the whole screen, as a pointer passing over it asks for; the figure is the time of
// one, against the 8 ms a frame at 120 Hz leaves. The reference is the same screen's repaint with
// the chart showing no data, measured in the same run. A live book update followed by its repaint
// is measured too.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "../../tests/app/NullAppCore.h"
#include "app/AppRefs.h"
#include "app/DexTypes.h"
#include "support/RatioReporter.h"
#include "ui/dex/trends/TrendsForm.h"

namespace {

constexpr int kWidth = 375;
constexpr int kHeight = 720;
constexpr int kScale = 2;
constexpr int kCandles = 1000;
constexpr int kBookLines = 500;
constexpr double kFrameBudgetMs = 8;
const std::string kPair = "A/K";

norvex::TDexCandles MakeCandles(int Count) {
  std::mt19937 random(7);
  std::normal_distribution<double> move(0, 0.4);
  std::lognormal_distribution<double> volume(3, 0.5);
  norvex::TDexCandles candles;
  double price = 100;
  // Newest first, one a minute.
  for (int i = 0; i < Count; ++i) {
    norvex::TDexCandle candle;
    candle.DateTime = 46373.5 - i / 1440.0;
    candle.Open = price;
    price = std::max(1.0, price + move(random));
    candle.Close = price;
    candle.Min = std::min(candle.Open, candle.Close) - 0.2L;
    candle.Max = std::max(candle.Open, candle.Close) + 0.2L;
    candle.Volume = volume(random);
    candles.push_back(candle);
  }
  return candles;
}

norvex::TDexOrderBook MakeBook(int Lines) {
  norvex::TDexOrderBook book;
  for (int i = 0; i < Lines; ++i) {
    // Buys from the best price down, sells from the best price up, as a server sends them.
    book.Buy.push_back({.Amount = 1.0L + i % 7, .Price = 99.5L - i * 0.01L});
    book.Sell.push_back({.Amount = 1.0L + i % 5, .Price = 100.5L + i * 0.01L});
  }
  return book;
}

std::unique_ptr<norvex::ui::TDEXTrendsForm> MakeForm(int Candles, bool Depth) {
  auto form = std::make_unique<norvex::ui::TDEXTrendsForm>();
  norvex::TDexPair pair;
  pair.SymbolBase = "A";
  pair.SymbolCounter = "K";
  pair.Ratio = 100;
  form->SetPair(pair);
  norvex::TDexPairConfig config;
  config.Pair = kPair;
  config.MinBase = 0.01L;
  config.MinCounter = 0.01L;
  form->SetPairConfig(config);
  form->resize(kWidth, kHeight);
  form->show();
  QApplication::processEvents();
  form->SetCandles(kPair, 0, 0, Candles - 1, MakeCandles(Candles));
  form->OrderBookFilling(kPair, MakeBook(kBookLines));
  if (Depth) form->lblDepthClick();
  QApplication::processEvents();
  return form;
}

void RunRepaint(benchmark::State& State, int Candles, bool Depth) {
  const auto form = MakeForm(Candles, Depth);
  QImage target(kWidth * kScale, kHeight * kScale, QImage::Format_ARGB32_Premultiplied);
  target.setDevicePixelRatio(kScale);
  for (auto _ : State) {
    QPainter painter(&target);
    form->render(&painter);
  }
}

// A new book each frame: the depth view is drawn anew every time.
void BM_TrendsDepthNewBook(benchmark::State& State) {
  const auto form = MakeForm(kCandles, true);
  const norvex::TDexOrderBook books[] = {MakeBook(kBookLines), MakeBook(kBookLines - 1)};
  QImage target(kWidth * kScale, kHeight * kScale, QImage::Format_ARGB32_Premultiplied);
  target.setDevicePixelRatio(kScale);
  size_t frame = 0;
  for (auto _ : State) {
    form->OrderBookFilling(kPair, books[frame++ % 2]);
    QPainter painter(&target);
    form->render(&painter);
  }
}

void BM_TrendsCandles(benchmark::State& State) {
  RunRepaint(State, kCandles, false);
}
void BM_TrendsDepth(benchmark::State& State) {
  RunRepaint(State, kCandles, true);
}
void BM_TrendsEmpty(benchmark::State& State) {
  RunRepaint(State, 0, false);
}

BENCHMARK(BM_TrendsCandles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TrendsDepth)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TrendsDepthNewBook)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TrendsEmpty)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_SCALE_FACTOR", QByteArray::number(kScale));
  QApplication application(argc, argv);
  norvex::AppCore = std::make_shared<norvex::test::TNullAppCore>();
  norvex::bench::TRatioReporter reporter;
  if (!norvex::bench::RunBenchmarks(argc, argv, reporter)) return 1;
  const auto candles = reporter.Time("BM_TrendsCandles/real_time");
  const auto depth = reporter.Time("BM_TrendsDepth/real_time");
  const auto empty = reporter.Time("BM_TrendsEmpty/real_time");
  const auto newBook = reporter.Time("BM_TrendsDepthNewBook/real_time");
  if (candles)
    std::printf(
        "trends repaint with %d candles at %dx%d scale %d (lower is better, budget %.0f): "
        "%.3f ms\n",
        kCandles, kWidth, kHeight, kScale, kFrameBudgetMs, *candles);
  if (depth)
    std::printf(
        "trends repaint of the depth view at %dx%d scale %d (lower is better, budget "
        "%.0f): %.3f ms\n",
        kWidth, kHeight, kScale, kFrameBudgetMs, *depth);
  if (newBook)
    std::printf(
        "trends book update and repaint of the depth view, %d lines a side (lower is "
        "better, budget %.0f): %.3f ms\n",
        kBookLines, kFrameBudgetMs, *newBook);
  if (candles && empty && *empty > 0)
    norvex::bench::PrintRatio("trends_repaint", "candles_1000", "no_candles",
                              norvex::bench::TBetter::Lower, *candles / *empty);
  norvex::AppCore.reset();
  return 0;
}
