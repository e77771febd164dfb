// Signed user transfers executed per second on one core, as the network exchange runs them:
// each request in its own chain transaction, 1,000 to a batch of cached updates applied at the
// batch's end, the net log written, the validator block signed. The ledgers are built through
// the engine with 10,000 and 1,000,000 holdings (ten tokens held by every account); each transfer
// moves one unit of a random token between two random members and pays its commission in the
// main token. Client signatures are made outside the timed part, as clients make them.
//
// Prints "transfers/s 10k: <n>" and "transfers/s 1M: <n>" (higher is better), "ratio engine
// 1M/10k: <x>" (higher is better: 1 means the cost does not grow with the ledger), "ratio
// engine_transfer/rsa512_sign: <x>" (lower is better: the time of one executed transfer over
// one 512-bit RSA signature of the validator's kind) and the process's peak resident memory,
// which the larger ledger sets (lower is better). Optional argument: the larger ledger's
// holdings (default 1000000), for quicker runs.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "crypto/Rsa.h"
#include "ledger/LedgerBuilder.h"
#include "lib/Log.h"
#include "lib/Types.h"
#include "requests/TokenParams.h"

namespace {

using namespace norvex;
using Clock = std::chrono::steady_clock;

constexpr int kBatch = 1000;
constexpr int kTimedBatches = 10;

std::string NewFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "bench-engine-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

double Seconds(Clock::duration D) {
  return std::chrono::duration<double>(D).count();
}

std::vector<TRequestSign> Transfers(tools::TEngineLedger& L, const tools::TBuiltLedger& Built,
                                    std::mt19937_64& Random) {
  std::uniform_int_distribution<int64_t> member(Built.FirstMember, Built.LastMember);
  std::uniform_int_distribution<size_t> token(0, Built.IcoIDs.size() - 1);
  std::vector<TRequestSign> batch;
  batch.reserve(kBatch);
  while (batch.size() < kBatch) {
    const int64_t from = member(Random);
    const int64_t to = member(Random);
    if (from == to) continue;
    TDataTokenTransfer data;
    data.FromTokenID = static_cast<int32_t>(L.Holding(from, Built.IcoIDs[token(Random)]));
    data.ToClientID = static_cast<int32_t>(to);
    data.Amount = 0.0001L;
    batch.push_back(
        L.Sign(L.MakeRequest(from, "Token", "Transfer", DataTokenTransferToParams(data)), from));
  }
  return batch;
}

// Seconds per executed transfer on a ledger of Holdings holdings.
double TimeTransfers(int64_t Holdings, const std::string& Label) {
  const std::string folder = NewFolder();
  SetLogFolder(folder + "/logs");
  double perTransfer = 0;
  {
    tools::TEngineLedger ledger(folder + "/data");
    const auto start = Clock::now();
    const auto built = tools::BuildLedger(ledger, tools::TLedgerShape::ForHoldings(Holdings));
    std::fprintf(stderr, "ledger %s built in %.1f s\n", Label.c_str(),
                 Seconds(Clock::now() - start));
    std::mt19937_64 random(Holdings);
    Clock::duration spent{};
    for (int b = 0; b <= kTimedBatches; ++b) {
      const auto batch = Transfers(ledger, built, random);
      const auto begin = Clock::now();
      const auto failures = ledger.ExecuteBatch(batch);
      ledger.EndBatch();
      const auto took = Clock::now() - begin;
      if (!failures.empty()) {
        std::fprintf(stderr, "transfer refused: %s\n", failures[0].c_str());
        std::exit(1);
      }
      if (b > 0) spent += took;  // the first batch warms the caches
    }
    perTransfer = Seconds(spent) / (kTimedBatches * kBatch);
  }
  SetLogFolder("");
  std::filesystem::remove_all(folder);
  return perTransfer;
}

double TimeSignature() {
  const std::vector<uint8_t> key = GenerateAccountKey();
  std::vector<uint8_t> data(32, 7);
  constexpr int kSigns = 5000;
  const auto begin = Clock::now();
  for (int i = 0; i < kSigns; ++i) {
    data[i % 32] = static_cast<uint8_t>(i);
    benchmark::DoNotOptimize(SignWithPrivateKey(key, data));
  }
  return Seconds(Clock::now() - begin) / kSigns;
}

std::string LabelOf(int64_t Holdings) {
  if (Holdings % 1000000 == 0) return Format("%lldM", static_cast<long long>(Holdings / 1000000));
  if (Holdings % 1000 == 0) return Format("%lldk", static_cast<long long>(Holdings / 1000));
  return std::to_string(Holdings);
}

}  // namespace

int main(int argc, char** argv) {
  const int64_t large = argc > 1 ? std::atoll(argv[1]) : 1000000;
  if (large <= 0) {
    std::fprintf(stderr, "usage: %s [holdings of the larger ledger]\n", argv[0]);
    return 2;
  }
  try {
    const std::string largeLabel = LabelOf(large);
    const double small = TimeTransfers(10000, "10k");
    const double big = TimeTransfers(large, largeLabel);
    const double sign = TimeSignature();
    std::printf("transfers/s 10k: %.0f\n", 1 / small);
    std::printf("transfers/s %s: %.0f\n", largeLabel.c_str(), 1 / big);
    std::printf("ratio engine %s/10k (higher is better): %.3f\n", largeLabel.c_str(), small / big);
    std::printf("ratio engine_transfer/rsa512_sign (lower is better): %.3f\n", big / sign);
    // The larger ledger is built and run last: the process's peak is its own.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("peak RSS MB at %s holdings (lower is better): %.0f\n", largeLabel.c_str(),
                static_cast<double>(usage.ru_maxrss) / 1024);
    std::fflush(stdout);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "%s\n", E.what());
    return 1;
  }
  return 0;
}
