// The desktop program's whole run: the application core, the shell with every screen family,
// SIGTERM and SIGINT handling and the event loop. The norvex binary only calls RunDesktop; a driver
// that wants to steer the real program passes a hook.
#pragma once

#include <functional>

namespace norvex {

struct TAppCoreSettings;

struct TDesktopHooks {
  // Adjusts the core's settings before the core is made (where a driver's own servers listen).
  std::function<void(TAppCoreSettings&)> Settings;
  // Called once on the main thread, after the event loop has started and the first window is
  // shown (or after a bounded wait when none appears).
  std::function<void()> WindowShown;
};

// Returns the process exit code.
int RunDesktop(int argc, char** argv, const TDesktopHooks& Hooks = {});

}  // namespace norvex
