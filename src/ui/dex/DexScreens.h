// The exchange family's screens and overlays, made known to the shell.
#pragma once

#include "ui/dex/DexCommon.h"

namespace norvex::ui {

class TUICore;

void RegisterDEXScreens(TUICore& Shell, TDexWallClock Now = DexLocalNow);

}  // namespace norvex::ui
