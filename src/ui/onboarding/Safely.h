// Core calls from the screens' handlers: a failure goes to the core's exception handling (which
// shows its message) instead of unwinding through Qt.
#pragma once

#include <exception>
#include <utility>

#include "ui/shell/UICore.h"

namespace norvex::ui::onboarding {

// True when Work ran to its end.
template <class TWork>
bool Safely(TWork&& Work) {
  try {
    std::forward<TWork>(Work)();
    return true;
  } catch (...) {
    TUICore::PassException(std::current_exception());
    return false;
  }
}

}  // namespace norvex::ui::onboarding
