// The NFT family's screens and message frame, made known to the shell.
#pragma once

namespace norvex::ui {

class TUICore;

void RegisterNftScreens(TUICore& Shell);

}  // namespace norvex::ui
