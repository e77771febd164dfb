// The network bootstrap panel, made known to the shell; the shell opens it only after the
// configured phrase.
#pragma once

#include <functional>

#include "lib/UnixTime.h"

namespace norvex::ui {

class TUICore;

void RegisterBootstrapScreen(TUICore& Shell, std::function<TDateTime()> Now);

}  // namespace norvex::ui
