// The chance of the system games and lotteries, and the minimum bet of the betting games.
//
// A draw happens once, on the node that executes the request; no other node recomputes it, so
// any uniform generator serves. The generator, the clock and the games' stopwatch sit behind
// TGameRandomSource so that tests can fix the draws.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace norvex {

class TGameRandomSource {
 public:
  virtual ~TGameRandomSource() = default;
  // Seeds the generator afresh.
  virtual void Reseed() = 0;
  // A uniform integer in 0 .. N - 1 (N > 0).
  virtual uint32_t Random(uint32_t N) = 0;
  // A uniform real in [0, 1).
  virtual long double RandomReal() = 0;
  // The local date and time as days since 30 December 1899, the time of day as the fraction.
  virtual long double Now() = 0;
  // The millisecond (0 .. 999) of the current local time.
  virtual int32_t Millisecond() = 0;
  // Elapsed ticks of 100 ns of the games' stopwatch.
  virtual int64_t StopwatchTicks() = 0;
};

// The production source: a generator seeded from the secure random source, the system clock
// in local time and a steady clock started with the process's first draw.
std::unique_ptr<TGameRandomSource> NewSystemGameRandomSource();

// Replaces the process-wide source (tests); returns the previous one. The call counter starts
// over, so the next GameRandom re-seeds.
std::unique_ptr<TGameRandomSource> SetGameRandomSource(std::unique_ptr<TGameRandomSource> Source);

// A salted 32-bit value of the coin games; every 50th call re-seeds the generator.
uint32_t GameRandom(int32_t Salt);
// A value in Min .. Max for Max >= Min.
int64_t GameRandomRange(int64_t Min, int64_t Max);
// One character of S (not empty).
char GameRandomChar(std::string_view S);
// Count decimal digits.
std::string GameRandomDigits(int32_t Count);
// Count distinct values of Min .. Max (Count <= Max - Min + 1).
std::vector<uint8_t> GenRangeNumbers(uint8_t Min, uint8_t Max, uint8_t Count, bool Sorted);

// Every currency has the same minimum bet today; the table is there for tickers that will not.
long double GetMinBet(std::string_view Currency);

}  // namespace norvex
