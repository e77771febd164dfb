// The tests reach the headless IUI under their own namespace.
#pragma once

#include "app/HeadlessUI.h"

namespace norvex::test {
using THeadlessUI = norvex::THeadlessUI;
}  // namespace norvex::test
