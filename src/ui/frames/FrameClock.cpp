/*
 * Keeps one replaceable clock for the whole process, created on first use.
 */
#include "ui/frames/FrameClock.h"

namespace norvex::ui {
namespace {

std::unique_ptr<IMonotonicClock>& Slot() {
  static std::unique_ptr<IMonotonicClock> clock = CreateSteadyClock();
  return clock;
}

}  // namespace

// SetFrameClock destroys the clock behind this reference, so fetch it anew for each reading.
IMonotonicClock& FrameClock() {
  return *Slot();
}

void SetFrameClock(std::unique_ptr<IMonotonicClock> Clock) {
  Slot() = Clock ? std::move(Clock) : CreateSteadyClock();
}

double FrameNowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(FrameClock().Now().time_since_epoch()).count();
}

}  // namespace norvex::ui
