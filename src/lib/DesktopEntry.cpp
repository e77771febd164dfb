#include "lib/DesktopEntry.h"

namespace norvex {
namespace {

constexpr const char* kName = "Norvex";

}  // namespace

std::string QuoteExecArgument(const std::string& Path) {
  // Inside double quotes a launcher needs ", `, $ and \ escaped with a backslash; the file's
  // own string rules then double every backslash. A % would start a field code.
  std::string out = "\"";
  for (char c : Path) {
    switch (c) {
      case '"':
      case '`':
      case '$':
        out += "\\\\";
        out += c;
        break;
      case '\\':
        out += "\\\\\\\\";
        break;
      case '%':
        out += "%%";
        break;
      // A line break would end the entry; the file's escapes keep it inside the value.
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

std::string DesktopEntryText(const std::string& Path) {
  return std::string("[Desktop Entry]\nType=Application\nName=") + kName +
         "\nExec=" + QuoteExecArgument(Path) + "\nTerminal=false\n";
}

}  // namespace norvex
