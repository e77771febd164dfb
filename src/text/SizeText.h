// Sizes in KiB as the user reads them, shared by the core's messages and the screens.
#pragma once

#include <cstdint>
#include <string>

namespace norvex {

// At most one decimal with the system's separator, a blank, then the unit of the current
// language: "1023 Kb", "1.5 Mb", "1 Gb".
std::string FormatSizeKB(int64_t SizeKb);

}  // namespace norvex
