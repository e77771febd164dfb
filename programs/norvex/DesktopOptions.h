// The program's own command-line options, for a local network on loopback:
//   --port N            the node port of the network (default the program's)
//   --storage-port N    the distributed storage's port
//   --loopback-services every host the core reaches on its own moves to loopback
//   --dex-port N        with --loopback-services: the local network's DEX server on 127.0.0.1:N
//   --swap-port N       with --loopback-services: the local network's swap service on
//                       http://127.0.0.1:N
//   --no-install-check  starts wherever the program is, without the install screen
// Other arguments (the toolkit's own, the start argument) are left alone.
#pragma once

#include <string>
#include <vector>

namespace norvex {

struct TAppCoreSettings;

// Applies the options to the settings; raises ERequireException on a bad value. The first
// argument is the start argument ("move" asks for the install screen).
void ApplyDesktopOptions(const std::vector<std::string>& Args, TAppCoreSettings& Settings);

// Whether the program at AppPath starts as an installed copy would, and so is offered the install
// screen when it runs from the downloads or a temporary folder: not from a build tree (a folder
// above it holds the build's cache) and not with NORVEX_NO_INSTALL_CHECK set.
bool WantsInstallCheck(const std::string& AppPath);

}  // namespace norvex
