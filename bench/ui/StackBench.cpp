// The scroll view of the list screens, offscreen at 346 x 600: a refill (add, realign, first
// paint) of 5,000 rows against 500, and one viewport repaint in the middle of 5,000 rows against
// 50, measured in one run. A list ten times longer should cost about ten times to build and
// about the same to repaint.
#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <memory>

#include "support/RatioReporter.h"
#include "ui/frames/ScrollViewFrame.h"
#include "ui/frames/StackViewFrame.h"

namespace norvex {
namespace {

constexpr int kWidth = 346;
constexpr int kHeight = 600;
constexpr int kRowHeight = 40;

// A row as the list screens draw one: a fill, a caption and an amount.
class TRow : public QWidget {
 public:
  TRow(QWidget* Parent, int Index) : QWidget(Parent), FIndex(Index) { setFixedHeight(kRowHeight); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), FIndex % 2 ? Qt::darkGray : Qt::gray);
    painter.drawText(rect().adjusted(12, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("Row %1").arg(FIndex));
    painter.drawText(rect().adjusted(0, 0, -12, 0), Qt::AlignVCenter | Qt::AlignRight,
                     QStringLiteral("%1.00").arg(FIndex * 7));
  }

 private:
  int FIndex;
};

std::unique_ptr<ui::TScrollViewFrame> MakeView() {
  auto view = std::make_unique<ui::TScrollViewFrame>();
  view->resize(kWidth, kHeight);
  view->show();
  QCoreApplication::processEvents();
  return view;
}

void Fill(ui::TScrollViewFrame& View, int Rows) {
  for (int i = 0; i < Rows; ++i) new TRow(View.Content(), i);
  QCoreApplication::processEvents();
}

void BM_StackBuild(benchmark::State& State) {
  auto view = MakeView();
  const auto rows = static_cast<int>(State.range(0));
  for (auto _ : State) {
    view->Content()->Clear();
    Fill(*view, rows);
    view->ScrollBox()->viewport()->repaint();
  }
}
BENCHMARK(BM_StackBuild)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StackPaint(benchmark::State& State) {
  auto view = MakeView();
  const auto rows = static_cast<int>(State.range(0));
  Fill(*view, rows);
  QScrollBar* bar = view->ScrollBox()->verticalScrollBar();
  bar->setValue(bar->maximum() / 2);
  QCoreApplication::processEvents();
  for (auto _ : State) view->ScrollBox()->viewport()->repaint();
}
BENCHMARK(BM_StackPaint)->Arg(50)->Arg(5000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace norvex

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  norvex::bench::TRatioReporter reporter;
  if (!norvex::bench::RunBenchmarks(argc, argv, reporter)) return 1;
  // Time over time: below the size ratio means the long list costs less per row.
  const auto ratio = [&](const char* Label, const char* Ours, const char* Ref,
                         const std::string& OursRun, const std::string& RefRun) {
    const auto o = reporter.Time(OursRun);
    const auto r = reporter.Time(RefRun);
    if (o && r && *r > 0)
      norvex::bench::PrintRatio(Label, Ours, Ref, norvex::bench::TBetter::Lower, *o / *r);
  };
  ratio("stack_build", "stack_build_5000", "stack_build_500", "BM_StackBuild/5000/real_time",
        "BM_StackBuild/500/real_time");
  ratio("stack_paint", "stack_paint_5000", "stack_paint_50", "BM_StackPaint/5000/real_time",
        "BM_StackPaint/50/real_time");
  return 0;
}
