// The exchange's order books offscreen: a book of 10,000 lines per side handed to a screen and
// the screen's first paint after it, against a book of 100 lines on the same screen in the same
// run. Each screen with a book is one case of the table below.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../tests/app/NullAppCore.h"
#include "app/AppRefs.h"
#include "app/DexTypes.h"
#include "support/RatioReporter.h"
#include "ui/dex/trading/TradesForm.h"
#include "ui/dex/trends/TrendsForm.h"

namespace {

constexpr int kSmallBook = 100;
// The machine is shared: each size runs several times and its fastest run counts, so a burst
// of other work during one run does not decide the ratio.
constexpr int kRepetitions = 5;
constexpr int kLargeBook = 10000;
constexpr int kWidth = 346;
// Tall enough for the whole book box to be painted, not only the part above the fold.
constexpr int kHeight = 1100;
const std::string kPair = "A/K";

norvex::TDexOrderBook MakeBook(int Lines) {
  norvex::TDexOrderBook book;
  book.Buy.reserve(static_cast<size_t>(Lines));
  book.Sell.reserve(static_cast<size_t>(Lines));
  for (int i = 0; i < Lines; ++i) {
    book.Buy.push_back({1000.5L + i % 997, 10 - i * 1e-4L});
    book.Sell.push_back({2000.25L + i % 991, 10.01L + i * 1e-4L});
  }
  return book;
}

norvex::TDexPair MakeBenchPair() {
  norvex::TDexPair pair;
  pair.SymbolBase = "A";
  pair.SymbolCounter = "K";
  pair.Ratio = 10;
  return pair;
}

// A screen showing the pair with its configuration, and how it takes a book.
struct TBookScreen {
  std::string Name;
  std::function<std::unique_ptr<QWidget>()> Make;
  std::function<void(QWidget&, const norvex::TDexOrderBook&)> Fill;
};

norvex::TDexPairConfig MakeBenchConfig() {
  norvex::TDexPairConfig config;
  config.Pair = kPair;
  config.MinBase = 0.01L;
  config.MinCounter = 0.0001L;
  return config;
}

std::vector<TBookScreen> Screens() {
  return {
      {"trends",
       [] {
         auto form = std::make_unique<norvex::ui::TDEXTrendsForm>();
         form->SetPair(MakeBenchPair());
         form->SetPairConfig(MakeBenchConfig());
         return form;
       },
       [](QWidget& Form, const norvex::TDexOrderBook& Book) {
         static_cast<norvex::ui::TDEXTrendsForm&>(Form).OrderBookFilling(kPair, Book);
       }},
      {"trades",
       [] {
         auto form = std::make_unique<norvex::ui::TDEXTradesForm>();
         // Books are taken only by the screen in front.
         form->IsActiveForm = [] { return true; };
         form->SetPair(MakeBenchPair(), true);
         form->SetPairConfig(MakeBenchConfig());
         return form;
       },
       [](QWidget& Form, const norvex::TDexOrderBook& Book) {
         static_cast<norvex::ui::TDEXTradesForm&>(Form).OrderBookFilling(kPair, Book);
       }},
  };
}

void RunBook(benchmark::State& State, const TBookScreen& Screen, int Lines) {
  const norvex::TDexOrderBook book = MakeBook(Lines);
  QImage target(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  const std::unique_ptr<QWidget> form = Screen.Make();
  form->resize(kWidth, kHeight);
  for (auto _ : State) {
    // Every answer replaces the whole book; the paint after it is the first with its lines.
    Screen.Fill(*form, book);
    QPainter painter(&target);
    form->render(&painter, QPoint(), QRegion(0, 0, kWidth, kHeight));
  }
}

std::string RunName(const TBookScreen& Screen, int Lines) {
  return "BM_" + Screen.Name + "_book_" + std::to_string(Lines);
}

// Keeps the fastest real time per iteration of every benchmark over its repetitions.
class TFastestReporter : public norvex::bench::TRatioReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        const double time = run.GetAdjustedRealTime();
        auto [at, added] = Fastest.emplace(run.run_name.function_name, time);
        if (!added) at->second = std::min(at->second, time);
      }
    TRatioReporter::ReportRuns(runs);
  }
  std::optional<double> FastestOf(const std::string& Name) const {
    const auto it = Fastest.find(Name);
    return it == Fastest.end() ? std::nullopt : std::optional<double>(it->second);
  }

 private:
  std::map<std::string, double> Fastest;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  norvex::AppCore = std::make_shared<norvex::test::TNullAppCore>();
  const std::vector<TBookScreen> screens = Screens();
  for (const TBookScreen& screen : screens)
    for (int lines : {kLargeBook, kSmallBook})
      benchmark::RegisterBenchmark(
          RunName(screen, lines).c_str(),
          [&screen, lines](benchmark::State& State) { RunBook(State, screen, lines); })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->Repetitions(kRepetitions);
  TFastestReporter reporter;
  if (!norvex::bench::RunBenchmarks(argc, argv, reporter)) return 1;
  for (const TBookScreen& screen : screens) {
    const auto large = reporter.FastestOf(RunName(screen, kLargeBook));
    const auto small = reporter.FastestOf(RunName(screen, kSmallBook));
    if (large && small && *small > 0)
      norvex::bench::PrintRatio(screen.Name, "book_" + std::to_string(kLargeBook),
                                "book_" + std::to_string(kSmallBook), norvex::bench::TBetter::Lower,
                                *large / *small);
  }
  norvex::AppCore.reset();
  return 0;
}
