// Opening files, folders and web addresses with the user's default application.
#pragma once

#include <memory>
#include <string>

namespace norvex {

class IDesktop {
 public:
  virtual ~IDesktop() = default;
  // Each returns false when the request was refused or could not be started.
  virtual bool OpenPath(const std::string& path) = 0;
  virtual bool OpenAddress(const std::string& url) = 0;
};

// xdg-open, started directly (no shell) with the target as its one argument.
std::unique_ptr<IDesktop> CreateXdgDesktop();

// The desktop in use; tests install a fake. Defaults to xdg-open. One lock guards which desktop
// is in use; it is not held while a desktop opens something, so an open that waits for the
// program it starts holds up no other caller, and a replaced desktop lives until its opens end.
void SetDesktop(std::unique_ptr<IDesktop> desktop);

// Only existing local paths are opened.
bool OpenFile(const std::string& fileName);
bool ExecuteFile(const std::string& fileName);
// Only http:// and https:// addresses are opened.
bool OpenURL(const std::string& url);

}  // namespace norvex
