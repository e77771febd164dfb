/*
 * Cuts complete lines out of a text buffer, with the caller's offset as the only state between
 * calls.
 */
#include "storage/CloudLines.h"

namespace norvex {

std::optional<std::string> TakeCloudLine(std::string_view Text, std::size_t& Offset) {
  for (;;) {
    const std::size_t end = Text.find_first_of("\r\n", Offset);
    if (end == std::string_view::npos) return std::nullopt;
    std::string line(Text.substr(Offset, end - Offset));
    // Moves on before the blank test, so the empty line inside CRLF is consumed too.
    Offset = end + 1;
    if (line.find_first_not_of(" \t") != std::string::npos) return line;
  }
}

}  // namespace norvex
