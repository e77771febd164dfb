/*
 * Produces random values for games from one process-wide source, which is created on first use and
 * can be replaced. GameRandom mixes a salt, the clock and a draw, and re-seeds the source
 * periodically; the range function blends the clock with a random real, and characters, digits and
 * distinct number sets are built on it. Both paths consume the same generator, but only GameRandom
 * advances the re-seed counter.
 */
#include "contracts/GameRandom.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <chrono>
#include <cmath>
#include <ctime>
#include <random>
#include <utility>

#include "contracts/NetworkConstants.h"
#include "crypto/SecureRandom.h"
#include "lib/Lookup.h"

namespace norvex {

namespace {

// Days from 30 December 1899 to 1 January 1970.
constexpr long double kUnixEpochDays = 25569.0L;

class TSystemGameRandomSource final : public TGameRandomSource {
 public:
  // Seeding here matters because GameRandomRange may run before any GameRandom call has triggered
  // a re-seed.
  TSystemGameRandomSource() : FStarted(std::chrono::steady_clock::now()) { Reseed(); }

  void Reseed() override { FGenerator.seed(SecureRandomUInt64()); }
  uint32_t Random(uint32_t N) override {
    return std::uniform_int_distribution<uint32_t>(0, N - 1)(FGenerator);
  }
  long double RandomReal() override {
    // 53 random bits: never 1.0, unlike generate_canonical on some libraries.
    return static_cast<long double>(FGenerator() >> 11) * 0x1.0p-53L;
  }
  long double Now() override {
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The zone offset is added before dividing, so the fraction is local time of day: the epoch at
    // one hour east of UTC gives 25569 + 1/24.
    const long double localMs =
        static_cast<long double>(ms.count()) + static_cast<long double>(local.tm_gmtoff) * 1000.0L;
    return kUnixEpochDays + localMs / 86400000.0L;
  }
  int32_t Millisecond() override {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return static_cast<int32_t>(ms.count() % 1000);
  }
  int64_t StopwatchTicks() override {
    return (std::chrono::steady_clock::now() - FStarted).count() / 100;
  }

 private:
  std::mt19937_64 FGenerator;
  std::chrono::steady_clock::time_point FStarted;
};

// Calls since the last re-seed; 50 makes the first call re-seed.
constexpr int32_t kReseedEvery = 50;

struct TGameRandomState {
  std::unique_ptr<TGameRandomSource> Source;
  int32_t Calls = kReseedEvery;
  int32_t StopwatchOffset = 0;
};

// The callers are contract executions, one request at a time: no lock.
TGameRandomState& State() {
  static TGameRandomState state{NewSystemGameRandomSource()};
  return state;
}

// Unsigned arithmetic wraps modulo 2^32, so large inputs and negative salts cast to uint32_t are
// well defined.
constexpr uint32_t Lcg(uint32_t X) {
  return X * 1664525u + 1013904223u;
}

}  // namespace

std::unique_ptr<TGameRandomSource> NewSystemGameRandomSource() {
  return std::make_unique<TSystemGameRandomSource>();
}

std::unique_ptr<TGameRandomSource> SetGameRandomSource(std::unique_ptr<TGameRandomSource> Source) {
  assert(Source != nullptr);
  auto& state = State();
  // A full counter forces the new source to be re-seeded and its stopwatch read before its first
  // GameRandom draw.
  state.Calls = kReseedEvery;
  state.StopwatchOffset = 0;
  return std::exchange(state.Source, std::move(Source));
}

uint32_t GameRandom(int32_t Salt) {
  auto& state = State();
  if (state.Calls >= kReseedEvery) {
    state.Source->Reseed();
    state.Calls = 0;
    // This offset, 0 to 9999, is kept until the next re-seed, while the millisecond and the draw
    // are taken anew on each call.
    state.StopwatchOffset = static_cast<int32_t>(state.Source->StopwatchTicks() % 10000);
  }
  const auto millisecond = static_cast<uint32_t>(state.Source->Millisecond());
  const uint32_t draw = state.Source->Random(1000);
  const uint32_t result = Lcg(Lcg(static_cast<uint32_t>(state.StopwatchOffset)) +
                              Lcg(static_cast<uint32_t>(Salt)) + Lcg(draw) + Lcg(millisecond));
  ++state.Calls;
  return result;
}

int64_t GameRandomRange(int64_t Min, int64_t Max) {
  auto& source = *State().Source;
  const long double now = source.Now();
  // Adding a uniform real keeps the fractional part uniform whatever the clock reads. The fraction
  // is taken after rounding to double, so it stays below 1 and k is at most 9999.
  const auto y = static_cast<double>(now * 10000.0L + source.RandomReal());
  const auto frac = static_cast<double>(y - std::trunc(y));
  const auto k = static_cast<int64_t>(std::trunc(frac * 10000.0));
  // Scales k to the width of the range. For 1 to 6, k = 5000 gives 1 + 30000 / 10000 = 4, and k =
  // 9999 gives 1 + 5 = 6, so Max is reached but not passed.
  return Min + ((Max - Min + 1) * k) / 10000;
}

char GameRandomChar(std::string_view S) {
  assert(!S.empty());
  return S[static_cast<size_t>(GameRandomRange(0, static_cast<int64_t>(S.size()) - 1))];
}

// Leading zeros are kept because the result is text; a Count of zero or less gives an empty
// string.
std::string GameRandomDigits(int32_t Count) {
  std::string digits;
  while (static_cast<int32_t>(digits.size()) < Count)
    digits += static_cast<char>('0' + GameRandomRange(0, 9));
  return digits;
}

std::vector<uint8_t> GenRangeNumbers(uint8_t Min, uint8_t Max, uint8_t Count, bool Sorted) {
  assert(Max >= Min && Count <= Max - Min + 1);
  std::vector<uint8_t> numbers;
  // The int counter lets the loop end when Max is 255, where a uint8_t would wrap to 0.
  for (int value = Min; value <= Max; ++value) numbers.push_back(static_cast<uint8_t>(value));
  const auto last = static_cast<int64_t>(numbers.size()) - 1;
  for (int64_t j = 0; j < Count; ++j) {
    // A partial shuffle: position j swaps with a position from j to the end, so values already
    // chosen are not drawn again. There are at most 256 values, so the modulo leaves the index
    // unchanged.
    const auto k = static_cast<size_t>(GameRandomRange(j, last) % 256);
    std::swap(numbers[k], numbers[static_cast<size_t>(j)]);
  }
  numbers.resize(Count);
  if (Sorted) std::sort(numbers.begin(), numbers.end());
  return numbers;
}

long double GetMinBet(std::string_view Currency) {
  static constexpr std::array<std::string_view, 1> keys{kMainTokenSymbol};
  static constexpr std::array<long double, 1> values{1.0L};
  return LookupFloat(Currency, keys, std::span<const long double>(values), 1.0L);
}

}  // namespace norvex
