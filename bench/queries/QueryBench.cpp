// An account's contract results over 300,000 result records: the query, which streams the chain
// through its enumerator, against reading the same records as whole slices of 500,001 records
// with one range read each. And the token lookup by symbol: the query's cache against the
// chain's own symbol index plus the description the query builds.
#include <benchmark/benchmark.h>

#include <memory>

#include "queries/QueriesContracts.h"
#include "queries/QueriesTokens.h"
#include "queries/QueryLedger.h"
#include "support/RatioReporter.h"

namespace {

using namespace norvex;

constexpr int kResults = 300'000;
constexpr int64_t kSlice = 500'001;
constexpr int64_t kAccount = 77;

// Removed (with its temporary folder) once the benchmarks have run.
std::unique_ptr<test::TQueryLedger> gLedger;

test::TQueryLedger& Ledger() {
  if (!gLedger) {
    gLedger = std::make_unique<test::TQueryLedger>();
    auto* t = gLedger.get();
    t->L.SetCachedUpdates(true);
    const int64_t contract = t->AddContract(1, "bench", "bench://results");
    for (int k = 0; k < kResults; ++k) t->AddResult(contract, k % 100 == 0 ? kAccount : 5);
    for (int k = 0; k < 1000; ++k) t->AddToken(1, "T" + std::to_string(k), TTokenType::Token, 4, 1);
    t->L.ApplyUpdates();
    t->L.SetCachedUpdates(false);
    t->Reindex();
  }
  return *gLedger;
}

void BM_ContractResultsStreamed(benchmark::State& state) {
  TQueriesContracts q(Ledger().L);
  for (auto _ : state) {
    int64_t stop = 0;
    benchmark::DoNotOptimize(q.GetContractResultOfAccount(kAccount, 0, stop).size());
  }
}

// The reference: the same records read as whole slices, the account's records picked out.
void BM_ContractResultsWholeSlices(benchmark::State& state) {
  const std::lock_guard chainsLock(Ledger().L.Monitor());
  auto& chain = Ledger().L.Chain<TContractsResultChain>();
  for (auto _ : state) {
    const int64_t count = chain.Count();
    size_t found = 0;
    for (int64_t from = 0; from < count; from += kSlice)
      for (const auto& record : chain.GetRange(from, std::min(from + kSlice - 1, count - 1)))
        found += record.Data.AccountID == kAccount ? 1 : 0;
    benchmark::DoNotOptimize(found);
  }
}

void BM_GetBySymbolCached(benchmark::State& state) {
  TQueriesTokens q(Ledger().L);
  int k = 0;
  for (auto _ : state) benchmark::DoNotOptimize(q.GetBySymbol("T" + std::to_string(k++ % 1000)).ID);
}

// The reference: the chain's symbol index and the description, read on every call.
void BM_GetBySymbolUncached(benchmark::State& state) {
  TQueriesTokens q(Ledger().L);
  int k = 0;
  for (auto _ : state) {
    q.ResetCache();
    benchmark::DoNotOptimize(q.GetBySymbol("T" + std::to_string(k++ % 1000)).ID);
  }
}

BENCHMARK(BM_ContractResultsStreamed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ContractResultsWholeSlices)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GetBySymbolCached)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_GetBySymbolUncached)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  norvex::bench::TRatioReporter reporter;
  const bool ran = norvex::bench::RunBenchmarks(argc, argv, reporter);
  gLedger.reset();
  if (!ran) return 1;
  // The stream holds one batch of records at a time, a whole slice up to 500,001 of them.
  norvex::bench::PrintSpeed(reporter, "contract_results_of_account",
                            "BM_ContractResultsStreamed/real_time",
                            "BM_ContractResultsWholeSlices/real_time", "whole_slices", "streamed");
  norvex::bench::PrintSpeed(reporter, "token_by_symbol", "BM_GetBySymbolCached/real_time",
                            "BM_GetBySymbolUncached/real_time", "uncached", "cached");
  return 0;
}
