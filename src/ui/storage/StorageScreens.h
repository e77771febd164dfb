// The storage family's screens, made known to the shell.
#pragma once

namespace norvex::ui {

class TUICore;

void RegisterStorageScreens(TUICore& Shell);

}  // namespace norvex::ui
