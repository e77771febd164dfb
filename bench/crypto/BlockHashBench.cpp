// The block hash against OpenSSL's SHA-1 over the same inputs: a chain record (104 bytes),
// a large record (4248 bytes) and 1 MiB. Prints one throughput ratio per size.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "crypto/BlockHash.h"
#include "lib/Types.h"
#include "support/RatioReporter.h"

namespace {

constexpr int64_t kSizes[] = {104, 4248, 1 << 20};

std::vector<uint8_t> Input(int64_t size) {
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 131 + 7);
  return bytes;
}

void BM_BlockHash(benchmark::State& state) {
  const auto data = Input(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(norvex::BlockHash(data));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_OpenSslSha1(benchmark::State& state) {
  const auto data = Input(state.range(0));
  // The fastest use of the library: algorithm fetched and context made once, outside the loop.
  EVP_MD* md = EVP_MD_fetch(nullptr, "SHA1", nullptr);
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  for (auto _ : state) {
    EVP_DigestInit_ex2(context, md, nullptr);
    EVP_DigestUpdate(context, data.data(), data.size());
    EVP_DigestFinal_ex(context, digest, &length);
    benchmark::DoNotOptimize(digest);
  }
  EVP_MD_CTX_free(context);
  EVP_MD_free(md);
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_BlockHash)->Arg(kSizes[0])->Arg(kSizes[1])->Arg(kSizes[2]);
BENCHMARK(BM_OpenSslSha1)->Arg(kSizes[0])->Arg(kSizes[1])->Arg(kSizes[2]);

}  // namespace

int main(int argc, char** argv) {
  norvex::bench::TRatioReporter reporter;
  if (!norvex::bench::RunBenchmarks(argc, argv, reporter)) return 1;

  std::printf("block hash path: %s\n", norvex::BlockHashHasShaNi() ? "SHA-NI" : "scalar");
  // Same bytes per iteration, so the throughput ratio is the inverse ratio of the times.
  for (const int64_t size : kSizes) {
    const auto bytes = static_cast<long long>(size);
    norvex::bench::PrintSpeed(reporter, norvex::Format("block_hash_%lld_bytes", bytes),
                              norvex::Format("BM_BlockHash/%lld", bytes),
                              norvex::Format("BM_OpenSslSha1/%lld", bytes), "openssl_sha1");
  }
  return 0;
}
