// The token, contract and payment screens make their classes known to the shell.
#pragma once

namespace norvex::ui {

class TUICore;
void RegisterTokenScreens(TUICore& Shell);

}  // namespace norvex::ui
