// The program's one text family. The stored screens name "Acrom" (and the message window
// "Lucida Grande"); neither ships, so both resolve to the bundled Inter.
#pragma once

#include <string>

namespace norvex::ui {

// The family every control uses unless it sets its own.
inline constexpr const char* kBundledFamily = "Inter";
// Inter with tabular figures (scripts/make-tabular-font): Regular to Bold.
inline constexpr const char* kFiguresFamily = "Inter Tabular";

// Registers the bundled fonts once, maps FamilyName and "Lucida Grande" to them and makes
// FamilyName the application's default family. Later calls only change the default family.
void InstallPlatformFont(const std::string& FamilyName);
// The family passed to InstallPlatformFont ("" before it).
std::string GetDefaultFontFamilyName();
// True once the bundled faces are in the font database.
bool BundledFontsLoaded();

}  // namespace norvex::ui
