// Text from outside (peers, services, files) may hold line breaks that would forge whole log
// lines: every control byte is written as an escape ("\r", "\n", "\t", "\xNN"). Every log line
// passes through it; a caller that hands lines elsewhere applies it itself.
#pragma once

#include <string>
#include <string_view>

namespace norvex {

std::string LogSafe(std::string_view text);

}  // namespace norvex
