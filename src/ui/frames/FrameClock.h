// The time the frames' motions and fades run on. Tests put a fake clock here and step the
// running glides themselves, so no test waits for real time.
#pragma once

#include <chrono>
#include <memory>

#include "ui/shell/Clock.h"

namespace norvex::ui {

IMonotonicClock& FrameClock();
// Null puts the steady clock back.
void SetFrameClock(std::unique_ptr<IMonotonicClock> Clock);

// Milliseconds on the frames' clock since an arbitrary start.
double FrameNowMs();

}  // namespace norvex::ui
