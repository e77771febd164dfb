// The wallet screens offscreen: re-sorting a long wallets list after one balance, and a long
// transaction history built and painted against a plain list view of as many rows.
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
#include "ui/wallet/TransactionRows.h"
#include "ui/wallet/WalletsForm.h"

namespace {

constexpr int kCards = 500;
constexpr int kRows = 5000;
constexpr int kWidth = 346;
constexpr int kHeight = 720;

class TBenchCore : public norvex::test::TNullAppCore {
 public:
  // The source symbol is ignored, so conversion keeps balances in the same relative order: 2 and 3
  // become 3 and 4.5 in USD.
  long double GetRate(const std::string&, const std::string& To) override {
    return To == "USD" ? 1.5L : 1;
  }
  std::string FormatAmount(const std::string& Symbol, bool WithSymbol,
                           long double Amount) override {
    char text[64];
    std::snprintf(text, sizeof text, "%.2Lf", Amount);
    return WithSymbol ? std::string(text) + " " + Symbol : text;
  }
  std::string GetTokenName(const std::string& Symbol) override { return Symbol; }
};

std::string Ticker(int I) {
  return "T" + std::to_string(I);
}

// The 500 cards are added before timing starts, with balances 0 to 49 that ten cards each share.
// Changes stay in the form from pass to pass, so each one works on the list the previous one left.
void BM_WalletsResort500(benchmark::State& State) {
  norvex::ui::TWalletsForm form;
  form.resize(kWidth, kHeight);
  for (int i = 0; i < kCards; ++i) form.SetWallet(Ticker(i), "", "1", i % 50);
  int step = 0;
  for (auto _ : State) {
    // One balance moves its card across the list.
    const int card = step++ % kCards;
    // The counter has already moved on here: the first pass sets T0 to 1001, the second T1 to 0,
    // the third T2 to 1003. Balances thus go in turn above all the starting ones and down to the
    // lowest.
    form.SetWallet(Ticker(card), "", "1", (step % 2) ? 1000 + step : 0);
    // Runs posted events inside the timed pass, so work the form queues counts towards its time.
    QCoreApplication::processEvents();
  }
}

// Amounts alternate in sign and grow, -0.5, 1.5, -2.5 and so on; the added half keeps the first
// one from being zero.
norvex::TTransactions History() {
  norvex::TTransactions list;
  for (int i = 0; i < kRows; ++i)
    list.push_back({i, (i % 2 ? 1 : -1) * (i + 0.5L), "KOB", 45000.0 + i / 100.0,
                    "NXaddress" + std::to_string(i), "ab" + std::to_string(i)});
  return list;
}

// The list widget is created anew in each pass, so its construction, the conversion by MakeRows,
// the paint and the teardown are all timed; only the history and the image are prepared
// beforehand. The painter is declared last and so ends before the widget is destroyed.
void BM_WalletTx5000(benchmark::State& State) {
  const norvex::TTransactions list = History();
  QImage target(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : State) {
    norvex::ui::TTransactionList rows;
    rows.resize(kWidth, kHeight);
    rows.SetRows(norvex::ui::MakeRows(list));
    QPainter painter(&target);
    rows.render(&painter, QPoint(), QRegion(0, 0, kWidth, kHeight));
  }
}

void BM_ListView5000(benchmark::State& State) {
  norvex::bench::RunListViewReference(State, kRows, kWidth, kHeight, /*FreshView=*/true);
}

BENCHMARK(BM_WalletsResort500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WalletTx5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListView5000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return norvex::bench::RunScreenBenchmarks(
      argc, argv, [] { return std::make_shared<TBenchCore>(); },
      [](const norvex::bench::TRatioReporter& Reporter) {
        // Resorting has no list view counterpart, so its time is printed in milliseconds instead
        // of as a ratio, and skipped when there is no result, as when a filter leaves that
        // benchmark out.
        if (const auto resort = Reporter.Time("BM_WalletsResort500/real_time"))
          std::printf("ms wallets_resort_500 (lower is better; target < 100): %.3f\n", *resort);
        norvex::bench::PrintTimeRatio(Reporter, "wallet_tx_5000", "BM_WalletTx5000/real_time",
                                      "BM_ListView5000/real_time", "wallet_tx_5000",
                                      "listview_5000");
      });
}
