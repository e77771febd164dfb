// The text of a desktop launcher (a ".desktop" entry) that starts one program.
#pragma once

#include <string>

namespace norvex {

inline constexpr const char* kDesktopEntryFileName = "norvex.desktop";

// The program path as one argument of a launcher's command line.
std::string QuoteExecArgument(const std::string& Path);
// The launcher's text for the program at Path.
std::string DesktopEntryText(const std::string& Path);

}  // namespace norvex
