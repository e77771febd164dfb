#include "text/LocaleFormat.h"

#include <chrono>
#include <cmath>

#include "text/TextTable.h"

namespace norvex {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// TDateTime 0 is 1899-12-30, 25569 days before the Unix epoch.
constexpr int64_t kUnixEpochDays = 25569;

struct TParts {
  int64_t Days = 0;
  int64_t H = 0;
  int64_t M = 0;
  int64_t S = 0;
};

// Whole seconds first, so that 3 h 31 min does not read as 3:30:59.999.
TParts SplitDays(TDateTime Value) {
  const auto total =
      static_cast<int64_t>(std::llround(static_cast<long double>(Value) * kSecondsPerDay));
  TParts parts;
  parts.Days =
      total >= 0 ? total / kSecondsPerDay : -((-total + kSecondsPerDay - 1) / kSecondsPerDay);
  const int64_t inDay = total - parts.Days * kSecondsPerDay;
  parts.H = inDay / 3600;
  parts.M = inDay / 60 % 60;
  parts.S = inDay % 60;
  return parts;
}

// Round(N / 60) with a half to the even neighbour: 30 goes down, 31 and more go up.
int64_t RoundSixtieth(int64_t N) {
  return N > 30 ? 1 : 0;
}

std::string TwoDigits(int64_t N) {
  return (N < 10 ? "0" : "") + std::to_string(N);
}

std::string Plural(int64_t N, int32_t OneId) {
  return GetTextFmt(OneId + PluralForm(N) - 1, {std::to_string(N)});
}

std::string DayMonth(const TParts& Parts) {
  using namespace std::chrono;
  const year_month_day date{sys_days{days{Parts.Days - kUnixEpochDays}}};
  return std::to_string(static_cast<unsigned>(date.day())) + " " +
         GetText(133 + static_cast<int32_t>(static_cast<unsigned>(date.month())));
}

}  // namespace

std::string HoursText(int64_t N) {
  return std::to_string(N) + " " + GetText(604);
}

std::string MinutesText(int64_t N) {
  return std::to_string(N) + " " + GetText(605);
}

std::string SecondsText(int64_t N) {
  return std::to_string(N) + " " + GetText(606);
}

std::string FormatTimeLeft(TDateTime Value) {
  TParts t = SplitDays(Value);
  if (t.Days < 0) t = {};
  if (t.Days >= 1) {
    // Whole days first; the hours as they round on their own, carried into the days at 24.
    int64_t hours = t.H + RoundSixtieth(t.M);
    if (hours == 24) {
      ++t.Days;
      hours = 0;
    }
    std::string text = std::to_string(t.Days) + " " + GetText(603);
    if (hours != 0) text += " " + HoursText(hours);
    return text;
  }
  if (t.H > 2) return HoursText(t.H + RoundSixtieth(t.M));
  if (t.H > 0) return t.M != 0 ? HoursText(t.H) + " " + MinutesText(t.M) : HoursText(t.H);
  if (t.M > 2) return MinutesText(t.M + RoundSixtieth(t.S));
  if (t.M > 0)
    return t.S >= 5 ? MinutesText(t.M) + " " + SecondsText(t.S / 5 * 5) : MinutesText(t.M);
  return SecondsText(t.S > 10 ? t.S / 5 * 5 : t.S);
}

std::string FormatUptime(TDateTime Span) {
  const TParts t = SplitDays(Span);
  return std::to_string(t.Days) + GetText(148) + " " + std::to_string(t.H) + GetText(149) + " " +
         std::to_string(t.M) + GetText(150) + " " + std::to_string(t.S) + GetText(151);
}

std::string FormatDayMonthTime(TDateTime Value) {
  const TParts t = SplitDays(Value);
  return DayMonth(t) + " " + TwoDigits(t.H) + ":" + TwoDigits(t.M);
}

std::string FormatDayMonth(TDateTime Value) {
  return DayMonth(SplitDays(Value));
}

int32_t PluralForm(int64_t N) {
  // C++'s % keeps the sign of N, so every negative N falls through to many.
  if (N % 100 >= 11 && N % 100 <= 14) return 3;
  if (N % 10 == 1) return 1;
  if (N % 10 >= 2 && N % 10 <= 4) return 2;
  return 3;
}

std::string FormatFilesCount(int64_t Count) {
  return Plural(Count, 659);
}

std::string FormatHoursLeft(int64_t Hours) {
  return Plural(Hours, 734);
}

std::string FormatHours(int64_t Hours) {
  return Plural(Hours, 738);
}

}  // namespace norvex
