#include "DesktopOptions.h"

#include "core/AppCore.h"
#include "core/LoopbackServices.h"
#include "lib/Types.h"

namespace norvex {

void ApplyDesktopOptions(const std::vector<std::string>& Args, TAppCoreSettings& Settings) {
  bool loopback = false;
  int dexPort = 0;
  for (std::size_t i = 0; i < Args.size(); ++i) {
    const std::string& arg = Args[i];
    const bool takesValue = arg == "--port" || arg == "--storage-port" || arg == "--dex-port";
    if (takesValue) Require(i + 1 < Args.size(), arg + " needs a value");
    if (arg == "--port")
      Settings.NetCore.Port = PortArg(arg, Args[++i]);
    else if (arg == "--storage-port")
      Settings.Storage.WhitePort = PortArg(arg, Args[++i]);
    else if (arg == "--dex-port")
      dexPort = PortArg(arg, Args[++i]);
    else if (arg == "--loopback-services")
      loopback = true;
  }
  // A DEX server elsewhere than loopback is never taken from the command line.
  Require(dexPort == 0 || loopback, "--dex-port needs --loopback-services");
  if (loopback) UseLoopbackServices(Settings);
  if (dexPort != 0) Settings.DEX["localnet"] = {"127.0.0.1", static_cast<uint16_t>(dexPort)};
}

}  // namespace norvex
