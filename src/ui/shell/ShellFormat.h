// Durations and progress as the shell writes them.
#pragma once

#include <cstdint>
#include <string>

#include "app/IUI.h"

namespace norvex::ui {

// A remaining time from the time-of-day part of Value (days): the coarsest unit that matters.
std::string FormatTimeLeft(TDateTime Value);
// "1d 2h 3m 4s".
std::string FormatUptime(TTimeSpan Span);
// Received / Total as a percentage rounded to two places, shortest form, the locale's separator.
std::string FormatPercent(int64_t Received, int64_t Total);

}  // namespace norvex::ui
