/*
 * Passes the shell's text ids to the text table as numbers, and its argument lists on as spans.
 */
#include "ui/shell/ShellText.h"

#include <span>

#include "text/TextTable.h"

namespace norvex::ui {

std::string ShellText(TShellText Id) {
  return GetText(static_cast<int32_t>(Id));
}

std::string FormatText(const std::string& Format, std::initializer_list<std::string> Args) {
  return norvex::FormatText(Format, std::span<const std::string>(Args.begin(), Args.size()));
}

}  // namespace norvex::ui
