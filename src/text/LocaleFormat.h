// Durations, dates and counts as the screens show them, in the current language. Date-time
// values are days (TDateTime); time parts come from the value rounded to whole seconds.
#pragma once

#include <cstdint>
#include <string>

#include "lib/UnixTime.h"
#include "text/SizeText.h"

namespace norvex {

std::string HoursText(int64_t N);    // "3 h."
std::string MinutesText(int64_t N);  // "5 min."
std::string SecondsText(int64_t N);  // "10 sec."

// A remaining time, coarser the longer it is: "1 d. 2 h.", "4 h.", "1 h. 20 min.", "2 min. 5 sec.".
std::string FormatTimeLeft(TDateTime Value);
// "1d 2h 3m 4s": days without limit, then hours, minutes and seconds of the day.
std::string FormatUptime(TDateTime Span);
// "5 March 09:07" and "5 March".
std::string FormatDayMonthTime(TDateTime Value);
std::string FormatDayMonth(TDateTime Value);

// 1 one, 2 few, 3 many, as Russian counts: 1, 21, 101 one; 2..4, 22 few; 0, 5..20, 111 many;
// negative numbers many.
int32_t PluralForm(int64_t N);
std::string FormatFilesCount(int64_t Count);  // "1 file", "2 files"
std::string FormatHoursLeft(int64_t Hours);   // "1 hour left"
std::string FormatHours(int64_t Hours);       // "3 hours"

}  // namespace norvex
