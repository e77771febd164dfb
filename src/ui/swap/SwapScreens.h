// Registers the swap screens, the swap alert and the help pop-up with the shell.
#pragma once

namespace norvex::ui {
class TUICore;
void RegisterSwapScreens(TUICore& Shell);
}  // namespace norvex::ui
