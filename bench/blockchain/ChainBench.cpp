// The chain store's two hot paths on a chain of 1,000,000 records of 104 bytes:
// - appending under one cached batch with one transaction per record, then ApplyUpdates,
//   against the same records built and written to a new file through stdio's buffer;
// - Validate of that chain, on one core and on every core, against OpenSSL's SHA-1 over the
//   same bytes in one stream on one core.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "blockchain/DataChainImpl.h"
#include "lib/AtomicFile.h"
#include "lib/Types.h"
#include "support/RatioReporter.h"

namespace {

using namespace norvex;

constexpr int64_t kRecords = 1'000'000;

struct TMasterLike {
  int32_t ChainID;
  uint8_t Gap[4];
  int64_t BlockIndex;
  TBlockHash BlockHash;
};
using TChain104 = TDataChain<TMasterLike>;
static_assert(sizeof(TChain104::TBlock) == 104);

std::string Folder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-chain-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  return folder;
}

// Appends kRecords records to a fresh chain: one cached batch, one transaction per record.
void AppendRecords(const std::string& path) {
  std::filesystem::remove(path);
  TChain104 chain(path, false);
  auto guard = chain.OpenDefer();
  chain.SetCachedUpdates(true);
  for (int64_t k = 1; k <= kRecords; ++k) {
    auto block = TChain104::NewBlock();
    block.Status = 1;
    block.Data.ChainID = static_cast<int32_t>(k % 40);
    block.Data.BlockIndex = k;
    block.TimeEvent = TUnixTime{1'700'000'000 + k};
    chain.StartTransaction();
    chain.Add(block);
    chain.CommitTransaction();
  }
  chain.ApplyUpdates();
  chain.SetCachedUpdates(false);
}

const std::string& ValidatedChain() {
  static const std::string path = [] {
    std::string p = Folder() + "/master";
    AppendRecords(p);
    return p;
  }();
  return path;
}

void BM_AppendCachedTransactions(benchmark::State& state) {
  const std::string path = Folder() + "/append";
  for (auto _ : state) AppendRecords(path);
  std::filesystem::remove(path);
}

// The reference for appending: the same records, built one by one and written in order through
// a buffered stream into a new file.
void BM_FwriteRecords(benchmark::State& state) {
  const std::string path = Folder() + "/fwrite";
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    for (int64_t k = 1; k <= kRecords; ++k) {
      auto block = TChain104::NewBlock();
      block.Status = 1;
      block.Data.ChainID = static_cast<int32_t>(k % 40);
      block.Data.BlockIndex = k;
      block.TimeEvent = TUnixTime{1'700'000'000 + k};
      if (std::fwrite(&block, sizeof block, 1, file) != 1) std::abort();
    }
    if (std::fclose(file) != 0) std::abort();
  }
  std::filesystem::remove(path);
}

void BM_Validate(benchmark::State& state) {
  TChain104 chain(ValidatedChain(), false);
  chain.SetValidateThreads(static_cast<unsigned>(state.range(0)));
  for (auto _ : state) chain.Validate();
  state.SetBytesProcessed(state.iterations() * kRecords * 104);
}

void BM_OpenSslSha1Stream(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(ValidatedChain(), bytes)) std::abort();
  EVP_MD* md = EVP_MD_fetch(nullptr, "SHA1", nullptr);
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  for (auto _ : state) {
    EVP_DigestInit_ex2(context, md, nullptr);
    EVP_DigestUpdate(context, bytes.data(), bytes.size());
    EVP_DigestFinal_ex(context, digest, &length);
    benchmark::DoNotOptimize(digest);
  }
  EVP_MD_CTX_free(context);
  EVP_MD_free(md);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

const unsigned kCores = std::max(1u, std::thread::hardware_concurrency());

BENCHMARK(BM_AppendCachedTransactions)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FwriteRecords)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_OpenSslSha1Stream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Validate)->Arg(1)->Arg(kCores)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  norvex::bench::TRatioReporter reporter;
  if (!norvex::bench::RunBenchmarks(argc, argv, reporter)) return 1;

  using norvex::bench::PrintSpeed;
  PrintSpeed(reporter, "append_cached_transactions",
             "BM_AppendCachedTransactions/iterations:3/real_time",
             "BM_FwriteRecords/iterations:3/real_time", "fwrite_records");
  PrintSpeed(reporter, "validate", "BM_Validate/1/real_time", "BM_OpenSslSha1Stream",
             "openssl_sha1_stream");
  PrintSpeed(reporter, Format("validate_on_%u_threads", kCores),
             Format("BM_Validate/%u/real_time", kCores), "BM_OpenSslSha1Stream",
             "openssl_sha1_stream");
  std::filesystem::remove_all(Folder());
  return 0;
}
