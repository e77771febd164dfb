// A local network's programs must not dial out: every host the core reaches on its own moves to
// loopback.
#pragma once

#include "core/AppCore.h"

namespace norvex {

void UseLoopbackServices(TAppCoreSettings& Settings);

}  // namespace norvex
