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
#include "ui/swap/SwapBuySellForm.h"

namespace {

constexpr int kRows = 50;  // one page, as the screen asks for
constexpr int kWidth = 346;
constexpr int kHeight = 720;

class TBenchCore : public norvex::test::TNullAppCore {
 public:
  std::string FormatAmount(const std::string& Symbol, bool WithSymbol,
                           long double Amount) override {
    char text[64];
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
    t.Status = static_cast<uint8_t>(i % 7);
    t.Sum = i * 1.5L;
    t.Gate.Currency = "USDT";
    t.Created = 46000.0 + i / 1440.0;
    data.JOVSwapTransactions.push_back(t);
  }
  return data;
}

void BM_SwapHistory50(benchmark::State& State) {
  const norvex::TJOVSwapTransactionsData data = Page();
  norvex::ui::swap::TJOVSwapBuySellForm form([] { return 46001.0; });
  form.resize(kWidth, kHeight);
  QImage target(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : State) {
    form.SetTransactionsData(1, kRows, data);
    QPainter painter(&target);
    form.render(&painter, QPoint(), QRegion(0, 0, kWidth, kHeight));
  }
}

void BM_ListView50(benchmark::State& State) {
  QImage target(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : State) {
    QStringList texts;
    for (int i = 0; i < kRows; ++i) texts << QStringLiteral("Row %1").arg(i);
    QStringListModel model(texts);
    QListView view;
    view.setModel(&model);
    view.resize(kWidth, kHeight);
    QPainter painter(&target);
    view.render(&painter);
  }
}

BENCHMARK(BM_SwapHistory50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListView50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  norvex::AppCore = std::make_shared<TBenchCore>();
  norvex::bench::TRatioReporter reporter;
  if (!norvex::bench::RunBenchmarks(argc, argv, reporter)) return 1;
  const auto ours = reporter.Time("BM_SwapHistory50/real_time");
  const auto reference = reporter.Time("BM_ListView50/real_time");
  if (ours && reference && *reference > 0)
    norvex::bench::PrintRatio("swap_history_50", "swap_history_50", "listview_50",
                              norvex::bench::TBetter::Lower, *ours / *reference);
  norvex::AppCore.reset();
  return 0;
}
