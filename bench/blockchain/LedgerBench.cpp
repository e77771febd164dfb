// Full Validate and full Reindex of a generated ledger against a plain sequential read of the
// same files, all measured in one run. Where the page cache can be dropped (root), every timed
// pass starts from the disk, as a node opening its ledger does; otherwise all three run on a warm
// cache, and the line says so.
//
// NORVEX_LEDGER_MB sets the ledger's size (default 2048); NORVEX_LEDGER_DIR where it is built.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "LedgerGenerator.h"
#include "blockchain/Blockchain.h"
#include "support/RatioReporter.h"

namespace norvex {
namespace {

namespace fs = std::filesystem;

std::string LedgerPath() {
  const char* dir = std::getenv("NORVEX_LEDGER_DIR");
  return (fs::path(dir != nullptr ? dir : fs::temp_directory_path().string()) /
          "norvex-bench-ledger")
      .string();
}

int64_t TargetBytes() {
  const char* mb = std::getenv("NORVEX_LEDGER_MB");
  return (mb != nullptr ? std::atoll(mb) : 2048) << 20;
}

void Open(TBlockchain& ledger) {
  ledger.Open("bench", LedgerPath(), nullptr, false);
}

// Builds the ledger once; a ledger of the right size from an earlier run is reused.
void Generate() {
  TBlockchain ledger;
  Open(ledger);
  if (ledger.Size() >= TargetBytes()) return;
  ledger.Close();
  fs::remove_all(LedgerPath());
  Open(ledger);
  test::TLedgerGenerator generator(2026);
  generator.Execute(ledger, 2000);  // every record kind, then transfers in volume
  while (ledger.Size() < TargetBytes()) {
    ledger.SetCachedUpdates(true);
    generator.ExecuteTransfers(ledger, 200000);
    ledger.ApplyUpdates();
    ledger.SetCachedUpdates(false);
  }
  ledger.ResetRememberCount();
  ledger.Reindex();
}

int64_t ReadAll() {
  std::vector<char> buffer(size_t{8} << 20);
  int64_t total = 0;
  for (const auto& entry : fs::directory_iterator(LedgerPath())) {
    if (!entry.is_regular_file()) continue;
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) total += n;
    ::close(fd);
  }
  return total;
}

double gRead = 0, gValidate = 0, gReindex = 0;
bool gCold = false;

// Writes back and drops the page cache; false where that is not allowed.
bool DropCaches() {
  ::sync();
  const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, "1", 1) == 1;
  ::close(fd);
  return ok;
}

double Seconds(const std::function<void()>& work) {
  if (gCold) DropCaches();
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SequentialRead(benchmark::State& state) {
  int64_t bytes = 0;
  for (auto _ : state) {
    const double s = Seconds([&] { bytes = ReadAll(); });
    state.SetIterationTime(s);
    gRead = gRead == 0 ? s : std::min(gRead, s);
  }
  state.SetBytesProcessed(bytes * state.iterations());
}

void BM_Validate(benchmark::State& state) {
  TBlockchain ledger;
  Open(ledger);
  for (auto _ : state) {
    const double s = Seconds([&] { ledger.Validate(); });
    state.SetIterationTime(s);
    gValidate = gValidate == 0 ? s : std::min(gValidate, s);
  }
}

void BM_Reindex(benchmark::State& state) {
  TBlockchain ledger;
  Open(ledger);
  for (auto _ : state) {
    const double s = Seconds([&] {
      ledger.ResetRememberCount();
      ledger.Reindex();
    });
    state.SetIterationTime(s);
    gReindex = gReindex == 0 ? s : std::min(gReindex, s);
  }
}

}  // namespace
}  // namespace norvex

int main(int argc, char** argv) {
  using namespace norvex;
  Generate();
  ReadAll();  // warm the page cache for all three
  gCold = std::getenv("NORVEX_LEDGER_WARM") == nullptr && DropCaches();
  benchmark::RegisterBenchmark("SequentialRead", BM_SequentialRead)
      ->UseManualTime()
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Validate", BM_Validate)
      ->UseManualTime()
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Reindex", BM_Reindex)
      ->UseManualTime()
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TBlockchain ledger;
  Open(ledger);
  std::printf("ledger size: %.1f MiB, %s page cache\n",
              static_cast<double>(ledger.Size()) / (1 << 20), gCold ? "cold" : "warm");
  if (gRead > 0) {
    // Time over the time of reading the same files: lower is better, 1 is reading speed.
    using norvex::bench::PrintRatio;
    using norvex::bench::TBetter;
    PrintRatio("validate_time", "ours", "sequential_read", TBetter::Lower, gValidate / gRead, 2);
    PrintRatio("reindex_time", "ours", "sequential_read", TBetter::Lower, gReindex / gRead, 2);
  }
  return 0;
}
