// The one way the screens reach the core. Qt does not let an exception unwind through its event
// dispatch, so a failing core operation is stopped here, at the call, and handed to the core's
// exception handling, which shows its message in the message card. Nothing else in src/ui names
// the core reference (scripts/check-core-guard).
#pragma once

#include <concepts>
#include <exception>
#include <type_traits>
#include <utility>

#include <memory>

#include "app/IAppCore.h"
#include "ui/shell/CoreGuard.h"

namespace norvex::ui {

namespace guard_detail {
// The core while the program has one, held for the length of one call.
std::shared_ptr<IAppCore> CurrentCore() noexcept;
// Shows the exception through the core's exception handling.
void Report(std::exception_ptr Error) noexcept;
}  // namespace guard_detail

// Runs Work; an exception it throws is shown and stops there. True when Work ran to its end.
template <class TWork>
bool Guarded(TWork&& Work) noexcept {
  try {
    std::forward<TWork>(Work)();
    return true;
  } catch (...) {
    guard_detail::Report(std::current_exception());
    return false;
  }
}

// Runs Work(core). False when Work threw (the error is shown); true when it ran to its end or
// there is no core to run it on (nothing failed: the screen goes on as before the core existed).
template <class TWork>
bool WithCore(TWork&& Work) noexcept {
  const auto core = guard_detail::CurrentCore();
  if (!core) return true;
  return Guarded([&] { std::forward<TWork>(Work)(*core); });
}

// What Work(core) gives, or Fallback when there is no core or Work threw (the error is shown).
template <class TValue, class TWork>
TValue CoreOr(TValue Fallback, TWork&& Work) {
  const auto core = guard_detail::CurrentCore();
  if (!core) return Fallback;
  try {
    return std::forward<TWork>(Work)(*core);
  } catch (...) {
    guard_detail::Report(std::current_exception());
    return Fallback;
  }
}

// The core for a worker thread, which must catch its own failures and hand them to the main
// thread (a worker shows nothing); null when there is none.
inline std::shared_ptr<IAppCore> CoreForWorker() noexcept {
  return guard_detail::CurrentCore();
}

// A slot for QObject::connect or QTimer::singleShot that runs Slot under Guarded. It takes only
// the arguments Slot takes, so Qt passes it as many of a signal's as fit.
template <class TSlot>
auto GuardSlot(TSlot Slot) {
  return [Slot = std::move(Slot)]<class... TArgs>(
             TArgs && ... Args) mutable -> void requires std::invocable<TSlot&, TArgs...> {
    Guarded([&] { Slot(std::forward<TArgs>(Args)...); });
  };
}

}  // namespace norvex::ui
