// Request-side number text and Base64 against references doing the same work with standard
// means, measured in the same run: FloatToStrDigitsInvariant against snprintf with the two
// guard digits, cut and trimmed the same way; SafeSet against the same checked conversion
// (range and sign checks, 18 significant digits by snprintf, digits summed with overflow
// checks); BytesToBase64 / Base64ToBytes against OpenSSL's block encoder and decoder over 1 KiB.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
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
  for (auto _ : state)
    benchmark::DoNotOptimize(norvex::FloatToStrDigitsInvariant(kValues[i++ & 3], 8));
}

void BM_SafeSet(benchmark::State& state) {
  size_t i = 0;
  norvex::TAmount amount = 0;
  for (auto _ : state) {
    norvex::SafeSet(amount, kValues[i++ & 3], 8);
    benchmark::DoNotOptimize(amount);
  }
}

// digits + 2 fraction digits by snprintf, then cut at `digits` and trailing zeros dropped.
std::string ReferenceDigits(long double value, int digits) {
  char buffer[96];
  const int n = std::snprintf(buffer, sizeof buffer, "%.*Lf", digits + 2, value);
  std::string text(buffer, static_cast<size_t>(n));
  text.resize(text.size() - 2);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

void BM_ReferenceDigits(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(ReferenceDigits(kValues[i++ & 3], 8));
}

// value * 10^decimals as an integer: checked range and sign, the 18 significant digits of
// snprintf's exponent form, cut at the decimals and summed with overflow checks.
uint64_t ReferenceScaled(long double value, int decimals) {
  long double scale = 1;
  for (int k = 0; k < decimals; ++k) scale *= 10;
  if (value * scale > 18446744073709551615.0L) throw std::overflow_error("amount overflow");
  if (value < 0) throw std::domain_error("negative value");
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17Le", value);  // d.ddddddddddddddddde+XX
  const int exponent = std::atoi(buffer + 20);
  const int wanted = std::min(exponent + 1 + decimals, 21);
  uint64_t n = 0;
  for (int k = 0, read = 0; read < wanted; ++k) {
    if (buffer[k] == '.') continue;
    const uint64_t digit = read < 18 ? static_cast<uint64_t>(buffer[k] - '0') : 0;
    if (__builtin_mul_overflow(n, 10u, &n) || __builtin_add_overflow(n, digit, &n))
      throw std::overflow_error("amount overflow");
    ++read;
  }
  return n;
}

void BM_ReferenceScaled(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(ReferenceScaled(kValues[i++ & 3], 8));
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
BENCHMARK(BM_ReferenceDigits);
BENCHMARK(BM_ReferenceScaled);
BENCHMARK(BM_BytesToBase64);
BENCHMARK(BM_OpenSslEncode);
BENCHMARK(BM_Base64ToBytes);
BENCHMARK(BM_OpenSslDecode);

}  // namespace

int main(int argc, char** argv) {
  // The references must give our results, or they would not be doing the same work.
  for (const long double value : kValues) {
    norvex::TAmount amount = 0;
    norvex::SafeSet(amount, value, 8);
    if (ReferenceScaled(value, 8) != amount ||
        ReferenceDigits(value, 8) != norvex::FloatToStrDigitsInvariant(value, 8)) {
      std::fprintf(stderr, "reference differs for %.10Lg\n", value);
      return 1;
    }
  }
  norvex::bench::TRatioReporter reporter;
  if (!norvex::bench::RunBenchmarks(argc, argv, reporter)) return 1;
  using norvex::bench::PrintSpeed;
  PrintSpeed(reporter, "float_to_str_digits", "BM_FloatToStrDigits", "BM_ReferenceDigits",
             "snprintf_cut");
  PrintSpeed(reporter, "safe_set", "BM_SafeSet", "BM_ReferenceScaled", "snprintf_checked_scaling");
  PrintSpeed(reporter, "bytes_to_base64", "BM_BytesToBase64", "BM_OpenSslEncode", "openssl");
  PrintSpeed(reporter, "base64_to_bytes", "BM_Base64ToBytes", "BM_OpenSslDecode", "openssl");
  return 0;
}
