// A local network's programs must not dial out: every host the core reaches on its own moves to
// loopback.
#pragma once

#include <cstdint>
#include <string>

#include "core/AppCore.h"

namespace norvex {

void UseLoopbackServices(TAppCoreSettings& Settings);

// A port given on the command line as Name: digits only, 1 to 65535; raises the rejection
// otherwise.
uint16_t PortArg(const std::string& Name, const std::string& Text);

}  // namespace norvex
