// Runs one reader of outside bytes: refusing the input with a system error is its answer; any
// other exception or a crash stops the run.
#pragma once

#include "lib/Types.h"

namespace norvex::fuzz {

template <typename F>
void Try(F Read) {
  try {
    Read();
  } catch (const Exception&) {
  }
}

}  // namespace norvex::fuzz
