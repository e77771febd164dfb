// A launcher for the moved program in the user's desktop folder.
#pragma once

#include <string>

namespace norvex::ui::onboarding {

inline constexpr const char* kShortcutFileName = "norvex.desktop";

// The program path as one argument of a launcher's command line.
std::string QuoteExecArgument(const std::string& Path);
// The launcher's text for the program at Path.
std::string ShortcutText(const std::string& Path);
// Writes the launcher into Folder (written beside and renamed over); raises EInOutError.
std::string CreateDesktopShortcut(const std::string& Path, const std::string& Folder);

}  // namespace norvex::ui::onboarding
