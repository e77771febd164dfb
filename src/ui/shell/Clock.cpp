/*
 * Supplies the shell's clock by forwarding to std::chrono::steady_clock, behind an interface that
 * the caller owns.
 */
#include "ui/shell/Clock.h"

namespace norvex::ui {
namespace {

class TSteadyClock : public IMonotonicClock {
 public:
  std::chrono::steady_clock::time_point Now() override { return std::chrono::steady_clock::now(); }
};

}  // namespace

std::unique_ptr<IMonotonicClock> CreateSteadyClock() {
  return std::make_unique<TSteadyClock>();
}

}  // namespace norvex::ui
