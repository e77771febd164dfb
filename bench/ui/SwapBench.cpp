// The swap screen offscreen: a full page of swap history rebuilt and painted on every refresh,
// against a plain list view of as many rows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStringListModel>
#include <cstdio>
#include <memory>

#include "../../tests/app/NullAppCore.h"
#include "app/AppRefs.h"
#include "support/RatioReporter.h"
#include "support/ScreenBench.h"
#include "ui/swap/SwapBuySellForm.h"

namespace {

constexpr int kRows = 50;  // one page, as the screen asks for
constexpr int kWidth = 346;
constexpr int kHeight = 720;

// Formats amounts itself, so the rows have real text to lay out: 1.5 with the symbol USDT becomes
// "1.50 USDT".
class TBenchCore : public norvex::test::TNullAppCore {
 public:
  std::string FormatAmount(const std::string& Symbol, bool WithSymbol,
                           long double Amount) override {
    char text[64];
    // The L in the format is required for a long double, and snprintf cuts the text at 63
    // characters rather than overrun the buffer.
    std::snprintf(text, sizeof text, "%.2Lf", Amount);
    return WithSymbol ? std::string(text) + " " + Symbol : text;
  }
};

norvex::TJOVSwapTransactionsData Page() {
  norvex::TJOVSwapTransactionsData data;
  for (int i = 1; i <= kRows; ++i) {
    norvex::TJOVSwapTransaction t;
    t.ID = i;
    t.TransactionType = static_cast<uint8_t>(i % 2 ? 1 : 2);
    // Statuses cycle through 0 to 6 while types alternate between 1 and 2, so the 14 combinations
    // all occur within the first 14 of the 50 rows.
    t.Status = static_cast<uint8_t>(i % 7);
    t.Sum = i * 1.5L;
    t.Gate.Currency = "USDT";
    // Rows lie 1/1440 apart and end near 46000.035, so they all precede the fixed 46001.0 that
    // BM_SwapHistory50 gives the form.
    t.Created = 46000.0 + i / 1440.0;
    data.JOVSwapTransactions.push_back(t);
  }
  return data;
}

// The page and the form are made once; a pass times only setting the same data again and painting
// it. The form gets a constant time instead of the real clock, so what it derives from that value
// does not vary between runs.
void BM_SwapHistory50(benchmark::State& State) {
  const norvex::TJOVSwapTransactionsData data = Page();
  norvex::ui::swap::TJOVSwapBuySellForm form([] { return 46001.0; });
  form.resize(kWidth, kHeight);
  QImage target(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : State) {
    form.SetTransactionsData(1, kRows, data);
    QPainter painter(&target);
    // The region limits the paint to the area of the target image, the same size the form was
    // given.
    form.render(&painter, QPoint(), QRegion(0, 0, kWidth, kHeight));
  }
}

void BM_ListView50(benchmark::State& State) {
  // Row count and size match BM_SwapHistory50, so the ratio printed in main compares equal rows on
  // an equal area.
  norvex::bench::RunListViewReference(State, kRows, kWidth, kHeight, /*FreshView=*/true);
}

BENCHMARK(BM_SwapHistory50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListView50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return norvex::bench::RunScreenBenchmarks(
      argc, argv, [] { return std::make_shared<TBenchCore>(); },
      [](const norvex::bench::TRatioReporter& Reporter) {
        norvex::bench::PrintTimeRatio(Reporter, "swap_history_50", "BM_SwapHistory50/real_time",
                                      "BM_ListView50/real_time", "swap_history_50", "listview_50");
      });
}
