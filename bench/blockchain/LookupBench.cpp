// Holding lookups on "tokens-owned" with 200,000 holdings (104-byte records): the chain's
// answer by account and by address against the same work done with standard containers (an
// std::unordered_map from the key to the record's index, then the record read from the chain),
// for holdings spread over the chain. Also the filtered discard of a 1,000,000-record sparse
// chain keeping every tenth record, against a copy of the same file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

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
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-lookup-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  return folder;
}

std::string AddressOf(int32_t k) {
  return Format("addr-%d", k);
}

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
int32_t Spread(int64_t k) {
  return static_cast<int32_t>(1 + (k % 64) * (kHoldings - 1) / 63);
}

// The reference indexes: key to record index, built once from the chain.
struct TReferenceIndex {
  std::unordered_map<uint64_t, int64_t> ByAccount;
  std::unordered_map<std::string, int64_t> ByAddress;
};

uint64_t AccountKeyOf(int32_t owner, int32_t ico) {
  return static_cast<uint64_t>(static_cast<uint32_t>(owner)) << 32 | static_cast<uint32_t>(ico);
}

const TReferenceIndex& ReferenceIndex() {
  static const TReferenceIndex* index = [] {
    auto* r = new TReferenceIndex;
    TOwnedTokenChain& chain = Holdings();
    auto guard = chain.OpenDefer();
    for (int64_t i = 1; i < chain.GetCount(); ++i) {
      const auto block = chain.Get(i);
      r->ByAccount.emplace(AccountKeyOf(block.Data.OwnerID, block.Data.IcoID), i);
      r->ByAddress.emplace(AddressOf(block.Data.OwnerID), i);
    }
    return r;
  }();
  return *index;
}

void BM_MapByAccount(benchmark::State& state) {
  TOwnedTokenChain& chain = Holdings();
  const TReferenceIndex& index = ReferenceIndex();
  auto guard = chain.OpenDefer();
  auto found = TOwnedTokenChain::NewBlock();
  int64_t k = 0;
  for (auto _ : state) {
    const int32_t owner = Spread(k++);
    const auto it = index.ByAccount.find(AccountKeyOf(owner, 1 + owner % 3));
    benchmark::DoNotOptimize(it != index.ByAccount.end() && chain.TryGet(it->second, found));
  }
}

void BM_MapByAddress(benchmark::State& state) {
  TOwnedTokenChain& chain = Holdings();
  const TReferenceIndex& index = ReferenceIndex();
  auto guard = chain.OpenDefer();
  auto found = TOwnedTokenChain::NewBlock();
  int64_t k = 0;
  for (auto _ : state) {
    const auto it = index.ByAddress.find(AddressOf(Spread(k++)));
    benchmark::DoNotOptimize(it != index.ByAddress.end() && chain.TryGet(it->second, found));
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
  for (auto _ : state)
    benchmark::DoNotOptimize(chain.GetTokenByAddress(AddressOf(Spread(k++)), found));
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
    std::filesystem::copy_file(path, path + ".new",
                               std::filesystem::copy_options::overwrite_existing);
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
}

BENCHMARK(BM_MapByAccount)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapByAddress)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetTokenByAccount)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetTokenByAddress)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyChainFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DiscardEveryTenth)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  norvex::bench::TRatioReporter reporter;
  if (!norvex::bench::RunBenchmarks(argc, argv, reporter)) return 1;

  using norvex::bench::PrintSpeed;
  PrintSpeed(reporter, "token_by_account", "BM_GetTokenByAccount", "BM_MapByAccount",
             "unordered_map_index");
  PrintSpeed(reporter, "token_by_address", "BM_GetTokenByAddress", "BM_MapByAddress",
             "unordered_map_index");
  // The copy is the floor of any pass that reads the file and writes a new one.
  PrintSpeed(reporter, "discard_every_tenth", "BM_DiscardEveryTenth/iterations:3/real_time",
             "BM_CopyChainFile/iterations:3/real_time", "copy_chain_file", "ours", 2);
  std::filesystem::remove_all(Folder());
  return 0;
}
