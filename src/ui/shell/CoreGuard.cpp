#include "ui/shell/CoreGuard.h"

#include "app/AppRefs.h"

namespace norvex::ui::guard_detail {

std::shared_ptr<IAppCore> CurrentCore() noexcept {
  return AppCore;
}

void Report(std::exception_ptr Error) noexcept {
  try {
    if (auto core = AppCore) core->HandleException(std::move(Error));
  } catch (...) {
    // The sink itself failed: nothing is left to tell.
  }
}

}  // namespace norvex::ui::guard_detail
