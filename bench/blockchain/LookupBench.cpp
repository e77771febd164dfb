// Holding lookups on "tokens-owned" with 200,000 holdings (104-byte records): the chain's
// answer by account and by address against the plain scan in index order over the same chain,
// for holdings spread over the chain. Also the filtered discard of a 1,000,000-record sparse
// chain keeping every tenth record, against a copy of the same file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "blockchain/ChainLookup.h"
#include "blockchain/Master.h"
#include "blockchain/Token.h"
#include "lib/Types.h"
#include "support/RatioReporter.h"

namespace {

using namespace norvex;

constexpr int32_t kHoldings = 200'000;
constexpr int64_t kMasterRecords = 1'000'000;

std::string Folder() {
  static const std::string folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "bench-lookup-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  return folder;
}

std::string AddressOf(int32_t k) { return Format("addr-%d", k); }

TOwnedTokenChain& Holdings() {
  static TOwnedTokenChain* chain = [] {
    auto* c = new TOwnedTokenChain(Folder() + "/tokens-owned", false);
    auto guard = c->OpenDefer();
    c->SetCachedUpdates(true);
    for (int32_t k = 1; k <= kHoldings; ++k) {
      auto block = TOwnedTokenChain::NewBlock();
      block.Status = 1;
      block.Data.OwnerID = k;
      block.Data.IcoID = 1 + k % 3;
      block.Data.Address = TAddress::FromString(AddressOf(k));
      c->Add(block);
    }
    c->ApplyUpdates();
    c->SetCachedUpdates(false);
    return c;
  }();
  return *chain;
}

// The k-th of 64 holdings spread evenly over the chain.
int32_t Spread(int64_t k) { return static_cast<int32_t>(1 + (k % 64) * (kHoldings - 1) / 63); }

void BM_ScanByAccount(benchmark::State& state) {
  TOwnedTokenChain& chain = Holdings();
  auto guard = chain.OpenDefer();
  auto found = TOwnedTokenChain::NewBlock();
  int64_t k = 0;
  for (auto _ : state) {
    const int32_t owner = Spread(k++);
    const int32_t ico = 1 + owner % 3;
    benchmark::DoNotOptimize(FindFirst(chain, found, [&](const auto& block) {
      return block.Data.Owned(owner, ico);
    }));
  }
}

void BM_GetTokenByAccount(benchmark::State& state) {
  TOwnedTokenChain& chain = Holdings();
  auto guard = chain.OpenDefer();
  auto found = TOwnedTokenChain::NewBlock();
  chain.GetTokenByAccount(1, 2, found);  // the first lookup reads the chain once
  int64_t k = 0;
  for (auto _ : state) {
    const int32_t owner = Spread(k++);
    benchmark::DoNotOptimize(chain.GetTokenByAccount(owner, 1 + owner % 3, found));
  }
}

void BM_GetTokenByAddress(benchmark::State& state) {
  TOwnedTokenChain& chain = Holdings();
  auto guard = chain.OpenDefer();
  auto found = TOwnedTokenChain::NewBlock();
  chain.GetTokenByAddress(AddressOf(1), found);
  int64_t k = 0;
  for (auto _ : state) benchmark::DoNotOptimize(chain.GetTokenByAddress(AddressOf(Spread(k++)), found));
}

// A master chain of kMasterRecords records at Path.
void WriteMaster(const std::string& path) {
  std::filesystem::remove(path);
  TMasterChain chain(path, false);
  auto guard = chain.OpenDefer();
  chain.SetCachedUpdates(true);
  for (int64_t k = 1; k < kMasterRecords; ++k) {
    auto block = TMasterChain::NewBlock();
    block.Data.BlockIndex = k;
    chain.Add(block);
  }
  chain.ApplyUpdates();
}

// The reference: copying the whole file, the floor of any pass that reads it and writes anew.
void BM_CopyChainFile(benchmark::State& state) {
  const std::string path = Folder() + "/master-copy";
  WriteMaster(path);
  for (auto _ : state) {
    std::filesystem::copy_file(path, path + ".new", std::filesystem::copy_options::overwrite_existing);
    state.PauseTiming();
    std::filesystem::remove(path + ".new");
    state.ResumeTiming();
  }
}

// One discard per iteration, each of a freshly written chain.
void BM_DiscardEveryTenth(benchmark::State& state) {
  const std::string path = Folder() + "/master";
  for (auto _ : state) {
    state.PauseTiming();
    WriteMaster(path);
    TMasterChain chain(path, false);
    state.ResumeTiming();
    chain.Discard([](const TDataBlock<TBlockMaster>& block) { return block.ID % 10 == 0; });
  }
  state.counters["records/s"] = benchmark::Counter(
      static_cast<double>(kMasterRecords), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_ScanByAccount)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetTokenByAccount)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetTokenByAddress)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyChainFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DiscardEveryTenth)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  norvex::bench::TRatioReporter reporter;
  if (!norvex::bench::RunBenchmarks(argc, argv, reporter)) return 1;

  const auto& times = reporter.Times;
  const auto scan = times.find("BM_ScanByAccount");
  for (const char* name : {"BM_GetTokenByAccount", "BM_GetTokenByAddress"}) {
    const auto it = times.find(name);
    if (scan != times.end() && it != times.end())
      std::printf("ratio %s/scan_in_index_order: %.1f\n", name + 3, scan->second / it->second);
  }
  if (const auto rate = reporter.Counters.find("records/s"); rate != reporter.Counters.end())
    std::printf("filtered discard keeping every tenth record: %.0f records/s\n", rate->second);
  const auto copy = times.find("BM_CopyChainFile/iterations:3/real_time");
  const auto discard = times.find("BM_DiscardEveryTenth/iterations:3/real_time");
  if (copy != times.end() && discard != times.end())
    std::printf("ratio discard_every_tenth/copy_chain_file: %.2f\n", copy->second / discard->second);
  std::filesystem::remove_all(Folder());
  return 0;
}
