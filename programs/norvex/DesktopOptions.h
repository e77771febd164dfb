// The program's own command-line options, for a local network on loopback:
//   --port N            the node port of the network (default the program's)
//   --storage-port N    the distributed storage's port
//   --loopback-services every host the core reaches on its own moves to loopback
//   --dex-port N        with --loopback-services: the local network's DEX server on 127.0.0.1:N
// Other arguments (the toolkit's own, the start argument) are left alone.
#pragma once

#include <string>
#include <vector>

namespace norvex {

struct TAppCoreSettings;

// Applies the options to the settings; raises ERequireException on a bad value.
void ApplyDesktopOptions(const std::vector<std::string>& Args, TAppCoreSettings& Settings);

}  // namespace norvex
