#include "ui/onboarding/DesktopShortcut.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <span>

#include "lib/AtomicFile.h"
#include "lib/Types.h"

namespace norvex::ui::onboarding {
namespace {

constexpr const char* kName = "Norvex";
// Desktops start only launchers that their owner may run.
constexpr mode_t kShortcutMode = 0744;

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

std::string ShortcutText(const std::string& Path) {
  return std::string("[Desktop Entry]\nType=Application\nName=") + kName +
         "\nExec=" + QuoteExecArgument(Path) + "\nTerminal=false\n";
}

std::string CreateDesktopShortcut(const std::string& Path, const std::string& Folder) {
  const std::string target = (std::filesystem::path(Folder) / kShortcutFileName).string();
  std::error_code error;
  if (!std::filesystem::is_directory(Folder, error))
    throw EInOutError("can't write file " + target + ": no such folder", target, ENOENT);
  // Beside and renamed over: an old launcher stays whole until the new one is complete.
  const std::string text = ShortcutText(Path);
  WriteFileAtomic(target, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                  kShortcutMode);
  return target;
}

}  // namespace norvex::ui::onboarding
