// The node family's screens, made known to the shell.
#pragma once

#include "ui/node/NodeForm.h"
#include "ui/node/NodeUpdateForm.h"

namespace norvex::ui {

class TUICore;

void RegisterNodeScreens(TUICore& Shell, TWallClock Now = LocalNow,
                         TTickClock Ticks = std::chrono::steady_clock::now);

}  // namespace norvex::ui
