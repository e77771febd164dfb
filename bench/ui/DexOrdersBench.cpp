// The exchange's orders screen offscreen: 5,000 closed orders rebuilt into its list and painted,
// against a plain list view of as many rows built and painted in the same run.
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
#include "ui/dex/OrdersForm.h"

namespace {

constexpr int kRows = 5000;
constexpr int kWidth = 346;
constexpr int kHeight = 720;
// The day the orders were closed on; the screen's "today".
constexpr double kDay = 46000;

norvex::TDexInfoOrders History() {
  norvex::TDexInfoOrders list;
  for (int i = 0; i < kRows; ++i) {
    norvex::TDexInfoOrder order;
    order.ID = i + 1;
    order.Side = i % 2 ? "b" : "s";
    order.Pair = "T" + std::to_string(i % 40) + "/KOB";
    order.Amount = 100 + i;
    order.Balance = i % 7;
    order.Price = 0.5 + i / 1000.0;
    order.Status = 2 + i % 2;
    order.dtCreate = kDay + (i % 1000) / 1000.0;
    list.push_back(order);
  }
  return list;
}

void BM_DexOrders5000(benchmark::State& State) {
  const norvex::TDexInfoOrders list = History();
  QImage target(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  norvex::ui::TDEXOrdersForm form([] { return kDay + 0.5; });
  form.resize(kWidth, kHeight);
  form.ClosedTextClick();
  for (auto _ : State) {
    // Every answer rebuilds the list from scratch.
    form.SetDEXTradingHistory("", list);
    QPainter painter(&target);
    form.render(&painter, QPoint(), QRegion(0, 0, kWidth, kHeight));
  }
}

void BM_ListView5000(benchmark::State& State) {
  norvex::bench::RunListViewReference(State, kRows, kWidth, kHeight, /*FreshView=*/false);
}

BENCHMARK(BM_DexOrders5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListView5000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return norvex::bench::RunScreenBenchmarks(
      argc, argv, [] { return std::make_shared<norvex::test::TNullAppCore>(); },
      [](const norvex::bench::TRatioReporter& Reporter) {
        norvex::bench::PrintTimeRatio(Reporter, "dex_orders_5000", "BM_DexOrders5000/real_time",
                                      "BM_ListView5000/real_time", "dex_orders_5000",
                                      "listview_5000");
      });
}
