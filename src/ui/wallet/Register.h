// The home and wallet screens make their classes known to the shell.
#pragma once

namespace norvex::ui {

class TUICore;
void RegisterHomeScreens(TUICore& Shell);
void RegisterWalletScreens(TUICore& Shell);

}  // namespace norvex::ui
