#include "lib/Desktop.h"

#include <spawn.h>
#include <sys/wait.h>
#include <filesystem>
#include <mutex>

extern char** environ;

namespace norvex {
namespace {

class XdgDesktop final : public IDesktop {
 public:
  bool OpenPath(const std::string& path) override { return Spawn(path); }
  bool OpenAddress(const std::string& url) override { return Spawn(url); }

 private:
  static bool Spawn(const std::string& target) {
    std::string program = "xdg-open";
    std::string argument = target;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
};

std::mutex& DesktopLock() {
  static std::mutex lock;
  return lock;
}

// Guarded by DesktopLock. Shared so that an opener runs without the lock: the open may wait for
// the program it starts, and SetDesktop or another open must not wait behind it.
std::shared_ptr<IDesktop>& CurrentDesktop() {
  static std::shared_ptr<IDesktop> desktop = CreateXdgDesktop();
  return desktop;
}

std::shared_ptr<IDesktop> Desktop() {
  std::lock_guard guard(DesktopLock());
  return CurrentDesktop();
}

bool StartsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

}  // namespace

std::unique_ptr<IDesktop> CreateXdgDesktop() {
  return std::make_unique<XdgDesktop>();
}

void SetDesktop(std::unique_ptr<IDesktop> desktop) {
  std::lock_guard guard(DesktopLock());
  CurrentDesktop() = desktop ? std::move(desktop) : CreateXdgDesktop();
}

bool OpenFile(const std::string& fileName) {
  std::error_code ec;
  // An absolute path keeps a name beginning with "-" from reading as an option.
  const auto path = std::filesystem::absolute(fileName, ec);
  if (ec || fileName.empty() || !std::filesystem::exists(path, ec)) return false;
  return Desktop()->OpenPath(path.string());
}

bool ExecuteFile(const std::string& fileName) {
  OpenFile(fileName);
  return true;
}

bool OpenURL(const std::string& url) {
  if (!StartsWith(url, "http://") && !StartsWith(url, "https://")) return false;
  if (url.find_first_of(std::string(" \t\r\n\0", 5)) != std::string::npos) return false;
  return Desktop()->OpenAddress(url);
}

}  // namespace norvex
