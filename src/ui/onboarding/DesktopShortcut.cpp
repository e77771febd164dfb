#include "ui/onboarding/DesktopShortcut.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <span>

#include "lib/AtomicFile.h"
#include "lib/Types.h"

namespace norvex::ui::onboarding {
namespace {

// Desktops start only launchers that their owner may run.
constexpr mode_t kShortcutMode = 0744;

}  // namespace

std::string CreateDesktopShortcut(const std::string& Path, const std::string& Folder) {
  const std::string target = (std::filesystem::path(Folder) / kShortcutFileName).string();
  std::error_code error;
  if (!std::filesystem::is_directory(Folder, error))
    throw EInOutError("can't write file " + target + ": no such folder", target, ENOENT);
  // Beside and renamed over: an old launcher stays whole until the new one is complete.
  const std::string text = DesktopEntryText(Path);
  WriteFileAtomic(target, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                  kShortcutMode);
  return target;
}

}  // namespace norvex::ui::onboarding
