// The import wizard's screens, made known to the shell.
#pragma once

namespace norvex::ui {

class TUICore;

void RegisterImportScreens(TUICore& Shell);

}  // namespace norvex::ui
