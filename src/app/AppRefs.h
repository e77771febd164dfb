// The two process-wide references to the halves of the application. The program's entry sets
// them and drops them at its end; nothing else holds either for long.
#pragma once

#include <memory>

#include "app/IAppCore.h"
#include "app/IUI.h"

namespace norvex {

extern std::shared_ptr<IAppCore> AppCore;
extern std::shared_ptr<IUI> UI;

}  // namespace norvex
