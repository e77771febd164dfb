// A launcher for the moved program in the user's desktop folder.
#pragma once

#include <string>

#include "lib/DesktopEntry.h"

namespace norvex::ui::onboarding {

inline constexpr const char* kShortcutFileName = kDesktopEntryFileName;
using norvex::QuoteExecArgument;
inline std::string ShortcutText(const std::string& Path) {
  return DesktopEntryText(Path);
}
// Writes the launcher into Folder (written beside and renamed over); raises EInOutError.
std::string CreateDesktopShortcut(const std::string& Path, const std::string& Folder);

}  // namespace norvex::ui::onboarding
