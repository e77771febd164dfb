// A storage node storing the parts of one file: the cost per part must not grow with the
// number of parts already stored. Measured at 1,000 and 16,000 parts of 1 KiB, against plain
// positioned writes of the same bytes. Both write into a file preallocated to the same size
// with the timer stopped, so neither pays for growing its file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "blockchain/DistributedStorage.h"
#include "lib/Folder.h"
#include "lib/Types.h"
#include "support/RatioReporter.h"

namespace {

using namespace norvex;

constexpr size_t kPartSize = 1024;

std::string Folder() {
  static const std::string folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "bench-storage-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  return folder;
}

void BM_StorePut(benchmark::State& state) {
  const auto parts = static_cast<int32_t>(state.range(0));
  const std::vector<uint8_t> part(kPartSize, 0x5A);
  const std::string path = Folder() + "/store";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(path);
    TDistributedStorage store(path);
    FileAllocate(TFolder::Combine(path, "storage"), parts * kPartSize / 1024);
    state.ResumeTiming();
    for (int32_t k = 0; k < parts; ++k) store.Put(1, k, part);
  }
  state.counters["parts"] = static_cast<double>(parts);
}

void BM_RawWrite(benchmark::State& state) {
  const auto parts = static_cast<int64_t>(state.range(0));
  const std::vector<uint8_t> part(kPartSize, 0x5A);
  const std::string fileName = Folder() + "/raw";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(fileName);
    FileAllocate(fileName, static_cast<uint64_t>(parts) * kPartSize / 1024);
    const int fd = ::open(fileName.c_str(), O_RDWR);
    if (fd < 0) std::abort();
    state.ResumeTiming();
    for (int64_t k = 0; k < parts; ++k)
      if (::pwrite(fd, part.data(), part.size(), static_cast<off_t>(k * kPartSize)) < 0)
        std::abort();
    ::close(fd);
  }
  state.counters["parts"] = static_cast<double>(parts);
}

BENCHMARK(BM_RawWrite)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StorePut)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  norvex::bench::TRatioReporter reporter;
  if (!norvex::bench::RunBenchmarks(argc, argv, reporter)) return 1;

  using norvex::bench::PrintRatio;
  using norvex::bench::PrintSpeed;
  using norvex::bench::TBetter;
  const auto put1 = reporter.Time("BM_StorePut/1000"), put16 = reporter.Time("BM_StorePut/16000");
  PrintSpeed(reporter, "put_1000_parts", "BM_StorePut/1000", "BM_RawWrite/1000", "pwrite");
  PrintSpeed(reporter, "put_16000_parts", "BM_StorePut/16000", "BM_RawWrite/16000", "pwrite");
  // Per-part cost at 16,000 parts over the cost at 1,000: 1 is linear, 16 quadratic.
  if (put1 && put16)
    PrintRatio("put_per_part_cost", "16000_parts", "1000_parts", TBetter::Lower,
               (*put16 / 16000) / (*put1 / 1000), 2);
  std::filesystem::remove_all(Folder());
  return 0;
}
