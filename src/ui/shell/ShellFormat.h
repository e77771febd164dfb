// Durations and progress as the shell writes them.
#pragma once

#include <cstdint>
#include <string>

#include "app/IUI.h"
#include "text/LocaleFormat.h"

namespace norvex::ui {

// "1d 2h 3m 4s", through the text layer's form.
std::string FormatUptime(TTimeSpan Span);
// Received / Total as a percentage rounded to two places, shortest form, the locale's separator.
std::string FormatPercent(int64_t Received, int64_t Total);

}  // namespace norvex::ui
