/*
 * Defines the two shared references, both empty until something assigns them.
 */
#include "app/AppRefs.h"

namespace norvex {

std::shared_ptr<IAppCore> AppCore;
std::shared_ptr<IUI> UI;

}  // namespace norvex
