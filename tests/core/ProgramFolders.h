#pragma once

#include <filesystem>

#include "core/AppCore.h"

namespace norvex::test {

// The core stops at the install screen when the program runs from the downloads or the temporary
// folder; a test binary built under /tmp would do just that. Tests name the program's path and
// those folders inside their own directory so that where the tree sits does not matter.
inline void PinProgramFolders(TAppCoreSettings& Settings, const std::filesystem::path& Base) {
  Settings.Update.AppPath = (Base / "program" / "norvex").string();
  Settings.Update.DownloadsPath = (Base / "downloads").string();
  Settings.Update.LocalTempPath = (Base / "tmp").string();
}

}  // namespace norvex::test
