// The storage explorer offscreen: 5,000 stored files set on the screen, their rows built and
// first painted, against a plain list view of as many rows built and painted in the same run.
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
#include "ui/storage/StorageExplorerForm.h"

namespace {

constexpr int kFiles = 5000;
constexpr int kWidth = 346;
constexpr int kHeight = 720;

// Builds the list once per benchmark, outside the timed loop. IDs, sizes and creation times rise
// with the index, while the numbers in the names are scattered, so name order differs from
// insertion order.
std::vector<norvex::queries::TFileItem> Files() {
  static const char* kExtensions[] = {".jpg", ".mp3", ".docx", ".zip", ".avi"};
  std::vector<norvex::queries::TFileItem> files;
  files.reserve(kFiles);
  for (int i = 0; i < kFiles; ++i) {
    norvex::queries::TFileItem file;
    file.FileID = i + 1;
    // 7919 and 5000 share no factor, so each number from 0 to 4999 turns up exactly once: index 1
    // gives 2919, index 2 gives 838. The largest product, about 39.6 million, still fits an int.
    file.FileName = "file " + std::to_string((i * 7919) % kFiles) + kExtensions[i % 5];
    file.FileSize = 1024L * (i + 1);
    file.FileCategory = static_cast<norvex::queries::TFileCategory>(i % 5);
    // Dividing by 100.0 keeps the fraction; an integer division would give each run of 100 files
    // the same time.
    file.CreationTime = 46000.0 + i / 100.0;
    files.push_back(file);
  }
  return files;
}

// One form serves all passes, so its construction is not timed. A pass covers handing over the
// files, the queued rebuild and the paint; without the event processing in between, the rebuild
// would miss the measurement.
void BM_Explorer5000(benchmark::State& State) {
  const std::vector<norvex::queries::TFileItem> files = Files();
  norvex::ui::TStorageExplorerForm form;
  form.resize(kWidth, kHeight);
  QImage target(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : State) {
    form.SetFiles(files);
    // The rebuild runs after the current event.
    QCoreApplication::processEvents();
    QPainter painter(&target);
    form.render(&painter);
  }
}

void BM_ListView5000(benchmark::State& State) {
  norvex::bench::RunListViewReference(State, kFiles, kWidth, kHeight, /*FreshView=*/true);
}

// UseRealTime adds "/real_time" to the reported name, which is why the lookups in main carry that
// suffix.
BENCHMARK(BM_Explorer5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListView5000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return norvex::bench::RunScreenBenchmarks(
      argc, argv, [] { return std::make_shared<norvex::test::TNullAppCore>(); },
      [](const norvex::bench::TRatioReporter& Reporter) {
        norvex::bench::PrintTimeRatio(Reporter, "explorer_5000", "BM_Explorer5000/real_time",
                                      "BM_ListView5000/real_time", "explorer_5000",
                                      "listview_5000");
      });
}
