// The shell's clock: monotonic, so that a change of the wall clock (by hand or daylight saving)
// neither locks the application early nor keeps it unlocked.
#pragma once

#include <chrono>
#include <memory>

namespace norvex::ui {

class IMonotonicClock {
 public:
  virtual ~IMonotonicClock() = default;
  virtual std::chrono::steady_clock::time_point Now() = 0;
};

std::unique_ptr<IMonotonicClock> CreateSteadyClock();

}  // namespace norvex::ui
