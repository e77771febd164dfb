// A game random source whose draws the test sets, installed for the life of the object.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "contracts/GameRandom.h"

namespace norvex::test {

class TFixedGameRandom final : public TGameRandomSource {
 public:
  void Reseed() override { ++Reseeds; }
  uint32_t Random(uint32_t N) override {
    if (Ints.empty()) return 0;
    const uint32_t value = Ints.front() % N;
    Ints.pop_front();
    return value;
  }
  long double RandomReal() override {
    if (Reals.empty()) return 0;
    const long double value = Reals.front();
    Reals.pop_front();
    return value;
  }
  long double Now() override { return Clock; }
  int32_t Millisecond() override { return Ms; }
  int64_t StopwatchTicks() override { return Ticks; }

  // The next GameRandomRange(Min, Max) yields Value (the clock stays at 0).
  void QueueRange(int64_t Min, int64_t Max, int64_t Value) {
    const int64_t span = Max - Min + 1;
    const int64_t k = ((Value - Min) * 10000 + span - 1) / span;
    Reals.push_back((static_cast<long double>(k) + 0.5L) / 10000.0L);
  }

  std::deque<uint32_t> Ints;
  std::deque<long double> Reals;
  long double Clock = 0;
  int32_t Ms = 0;
  int64_t Ticks = 0;
  int Reseeds = 0;
};

// Installs a fixed source and puts the production one back at the end.
class TFixedDraws {
 public:
  TFixedDraws() {
    auto source = std::make_unique<TFixedGameRandom>();
    Source = source.get();
    SetGameRandomSource(std::move(source));
  }
  ~TFixedDraws() { SetGameRandomSource(NewSystemGameRandomSource()); }
  TFixedDraws(const TFixedDraws&) = delete;
  TFixedDraws& operator=(const TFixedDraws&) = delete;

  TFixedGameRandom* operator->() const { return Source; }

  TFixedGameRandom* Source;
};

}  // namespace norvex::test
