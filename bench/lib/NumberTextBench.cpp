// Request-side number text and Base64 against plain references measured in the same run:
// FloatToStrDigitsInvariant and SafeSet against one snprintf("%.*Lf") of the same value, and
// BytesToBase64 / Base64ToBytes against OpenSSL's block encoder and decoder over 1 KiB.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "lib/Amount.h"
#include "lib/Encodings.h"
#include "lib/NumberFormat.h"
#include "support/RatioReporter.h"

namespace {

constexpr long double kValues[] = {1234.5678L, 0.00012345L, 98765432.1L, 1.999999L};
constexpr size_t kBase64Bytes = 1024;

void BM_FloatToStrDigits(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(norvex::FloatToStrDigitsInvariant(kValues[i++ & 3], 8));
}

void BM_SafeSet(benchmark::State& state) {
  size_t i = 0;
  norvex::TAmount amount = 0;
  for (auto _ : state) {
    norvex::SafeSet(amount, kValues[i++ & 3], 8);
    benchmark::DoNotOptimize(amount);
  }
}

void BM_Snprintf(benchmark::State& state) {
  size_t i = 0;
  char buffer[64];
  for (auto _ : state) {
    std::snprintf(buffer, sizeof buffer, "%.*Lf", 8, kValues[i++ & 3]);
    benchmark::DoNotOptimize(std::string(buffer));
  }
}

std::vector<uint8_t> Input() {
  std::vector<uint8_t> bytes(kBase64Bytes);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 131 + 7);
  return bytes;
}

void BM_BytesToBase64(benchmark::State& state) {
  const auto data = Input();
  for (auto _ : state) benchmark::DoNotOptimize(norvex::BytesToBase64(data, false));
}

void BM_OpenSslEncode(benchmark::State& state) {
  const auto data = Input();
  for (auto _ : state) {
    std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                    static_cast<int>(data.size()));
    benchmark::DoNotOptimize(out);
  }
}

void BM_Base64ToBytes(benchmark::State& state) {
  const std::string text = norvex::BytesToBase64(Input(), false);
  for (auto _ : state) benchmark::DoNotOptimize(norvex::Base64ToBytes(text));
}

void BM_OpenSslDecode(benchmark::State& state) {
  const std::string text = norvex::BytesToBase64(Input(), false);
  for (auto _ : state) {
    std::vector<uint8_t> out(text.size() / 4 * 3);
    EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
    benchmark::DoNotOptimize(out);
  }
}

BENCHMARK(BM_FloatToStrDigits);
BENCHMARK(BM_SafeSet);
BENCHMARK(BM_Snprintf);
BENCHMARK(BM_BytesToBase64);
BENCHMARK(BM_OpenSslEncode);
BENCHMARK(BM_Base64ToBytes);
BENCHMARK(BM_OpenSslDecode);

}  // namespace

int main(int argc, char** argv) {
  norvex::bench::TRatioReporter reporter;
  if (!norvex::bench::RunBenchmarks(argc, argv, reporter)) return 1;
  // Time of ours over time of the reference: below 1 is faster.
  const std::pair<const char*, const char*> pairs[] = {
      {"BM_FloatToStrDigits", "BM_Snprintf"},
      {"BM_SafeSet", "BM_Snprintf"},
      {"BM_BytesToBase64", "BM_OpenSslEncode"},
      {"BM_Base64ToBytes", "BM_OpenSslDecode"},
  };
  for (const auto& [ours, reference] : pairs) {
    const auto a = reporter.Times.find(ours);
    const auto b = reporter.Times.find(reference);
    if (a == reporter.Times.end() || b == reporter.Times.end()) continue;
    std::printf("ratio %s/%s: %.3f\n", ours + 3, reference + 3, a->second / b->second);
  }
  return 0;
}
