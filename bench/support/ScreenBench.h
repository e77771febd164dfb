// What the screen benchmarks share: the stock list view their screens are measured against, and
// a main that runs them offscreen over a core and prints the ratio of two runs.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStringListModel>
#include <functional>
#include <memory>
#include <string>

#include "app/AppRefs.h"
#include "support/RatioReporter.h"

namespace norvex::bench {

// The reference: Rows plain text rows put into a stock list view Width x Height and painted.
// A fresh view and model every time match a screen that makes its rows anew; otherwise one view
// is refilled, as a screen that keeps its list.
inline void RunListViewReference(benchmark::State& State, int Rows, int Width, int Height,
                                 bool FreshView) {
  QImage target(Width, Height, QImage::Format_ARGB32_Premultiplied);
  QListView kept;
  QStringListModel keptModel;
  kept.setModel(&keptModel);
  kept.resize(Width, Height);
  for (auto _ : State) {
    QStringList texts;
    texts.reserve(Rows);
    for (int i = 0; i < Rows; ++i) texts << QStringLiteral("Row %1").arg(i);
    QPainter painter(&target);
    if (FreshView) {
      QStringListModel model(texts);
      QListView view;
      view.setModel(&model);
      view.resize(Width, Height);
      view.render(&painter);
    } else {
      keptModel.setStringList(texts);
      kept.render(&painter);
    }
  }
}

// Runs the selected benchmarks offscreen with the core MakeCore gives as the application's, then
// Report prints what they measured. 1 when the command line holds unknown arguments.
inline int RunScreenBenchmarks(int argc, char** argv,
                               const std::function<std::shared_ptr<IAppCore>()>& MakeCore,
                               const std::function<void(const TRatioReporter&)>& Report) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  norvex::AppCore = MakeCore();
  TRatioReporter reporter;
  if (!RunBenchmarks(argc, argv, reporter)) return 1;
  Report(reporter);
  norvex::AppCore.reset();
  return 0;
}

// "ratio <label> <ours>/<reference> (lower is better)": the time of run OursRun over
// ReferenceRun's; nothing when either is missing.
inline void PrintTimeRatio(const TRatioReporter& Reporter, const std::string& Label,
                           const std::string& OursRun, const std::string& ReferenceRun,
                           const std::string& Ours, const std::string& Reference) {
  const auto ours = Reporter.Time(OursRun);
  const auto reference = Reporter.Time(ReferenceRun);
  if (ours && reference && *reference > 0)
    PrintRatio(Label, Ours, Reference, TBetter::Lower, *ours / *reference);
}

}  // namespace norvex::bench
