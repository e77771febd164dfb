/*
 * Turns the command-line words into settings changes and decides whether the install check
 * applies. The DEX and swap ports are only collected during the scan and applied after it, so they
 * may stand before or after --loopback-services.
 */
#include "DesktopOptions.h"

#include <cstdlib>
#include <filesystem>

#include "core/AppCore.h"
#include "core/LoopbackServices.h"
#include "lib/Types.h"

namespace norvex {

void ApplyDesktopOptions(const std::vector<std::string>& Args, TAppCoreSettings& Settings) {
  bool loopback = false;
  int dexPort = 0;
  int swapPort = 0;
  // Taken as it stands, even when the first word is one of the options below.
  Settings.StartArgument = Args.empty() ? std::string() : Args.front();
  for (std::size_t i = 0; i < Args.size(); ++i) {
    const std::string& arg = Args[i];
    // The branches step i over the value: in "--port 7000 --no-install-check" the scan visits
    // words 0 and 2, and 7000 is never read as an option.
    const bool takesValue =
        arg == "--port" || arg == "--storage-port" || arg == "--dex-port" || arg == "--swap-port";
    if (takesValue) Require(i + 1 < Args.size(), arg + " needs a value");
    if (arg == "--port")
      Settings.NetCore.Port = PortArg(arg, Args[++i]);
    else if (arg == "--storage-port")
      Settings.Storage.WhitePort = PortArg(arg, Args[++i]);
    else if (arg == "--dex-port")
      dexPort = PortArg(arg, Args[++i]);
    else if (arg == "--swap-port")
      swapPort = PortArg(arg, Args[++i]);
    else if (arg == "--loopback-services")
      loopback = true;
    else if (arg == "--no-install-check")
      Settings.InstallCheck = false;
  }
  // A DEX server elsewhere than loopback is never taken from the command line.
  Require(dexPort == 0 || loopback, "--dex-port needs --loopback-services");
  Require(swapPort == 0 || loopback, "--swap-port needs --loopback-services");
  // Runs before the two port assignments, so an explicit port has the last word.
  if (loopback) UseLoopbackServices(Settings);
  if (dexPort != 0) Settings.DEX["localnet"] = {"127.0.0.1", static_cast<uint16_t>(dexPort)};
  if (swapPort != 0) {
    // Plain HTTP only ever to loopback.
    Settings.JOVSwap.LocalHost = "127.0.0.1:" + std::to_string(swapPort);
    Settings.JOVSwap.Scheme = "http";
    Settings.JOVSwap.Http.AllowHttp = true;
  }
}

bool WantsInstallCheck(const std::string& AppPath) {
  const char* off = std::getenv("NORVEX_NO_INSTALL_CHECK");
  // A variable that is set but empty counts as not set.
  if (off && *off) return false;
  namespace fs = std::filesystem;
  std::error_code error;
  for (fs::path folder = fs::path(AppPath).parent_path(); !folder.empty();
       folder = folder.parent_path()) {
    if (fs::exists(folder / "CMakeCache.txt", error)) return false;
    // The parent of the root is the root itself, so without this stop the climb would never end.
    if (folder == folder.root_path()) break;
  }
  return true;
}

}  // namespace norvex
