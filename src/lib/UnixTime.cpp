/*
 * Converts between seconds since 1970, ISO 8601 text and day-based TDateTime values. Text goes
 * through Read to Parse, which checks each field, counts days with DaysFromCivil and applies
 * fraction and zone last; ToString goes the other way through CivilFromDays. FromString accepts
 * the far and negative years that ToString can write, FromIso8601 only 0001 to 9999.
 */
#include "lib/UnixTime.h"

#include <cmath>
#include <cstdint>
#include <ctime>

#include "lib/ConvertError.h"
#include "lib/Types.h"

namespace norvex {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr double kUnixEpochDateTime = 25569.0;  // 1970-01-01 as a TDateTime

// Proleptic Gregorian calendar <-> days since 1970-01-01 (era-based, exact for all int64 days
// whose year fits int64).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last.
  y -= m <= 2;
  // Rounds down for negative years, which plain division would not: y = -1 gives era -1 and yoe
  // 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 years, 719468 the days from 0000-03-01 to 1970-01-01. For
  // 1970-01-01: era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last term keeps the final day of an era in
  // year 399: doe 146096 gives 145999 / 365 = 399.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  // mp counts from March = 0, so 10 and 11 are January and February, which belong to the next
  // calendar year (hence the + 1 below).
  m = mp < 10 ? mp + 3 : mp - 9;
  y = yoe + era * 400 + (m <= 2);
}

bool IsLeap(int64_t y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int64_t DaysInMonth(int64_t y, int64_t m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Reads exactly `count` decimal digits at text[pos].
bool ReadDigits(std::string_view text, size_t& pos, size_t count, int64_t& value) {
  if (pos + count > text.size()) return false;
  value = 0;
  for (size_t i = 0; i < count; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += count;
  return true;
}

// Moves pos only on a match, so it also serves for optional characters when the result is ignored.
bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

// farYears: also the signed years of more than four digits that ToString writes.
bool Parse(std::string_view text, bool farYears, int64_t& result) {
  __extension__ typedef __int128 i128;
  size_t pos = 0;
  const bool negativeYear = farYears && Expect(text, pos, '-');
  size_t yearDigits = 0;
  while (pos + yearDigits < text.size() && text[pos + yearDigits] >= '0' &&
         text[pos + yearDigits] <= '9')
    ++yearDigits;
  int64_t year, month, day, hour, minute, second;
  // Four digits, more only for the far years ToString writes that way (no leading zero then).
  if (yearDigits < 4 || yearDigits > (farYears ? 12 : 4) || (yearDigits > 4 && text[pos] == '0'))
    return false;
  if (!ReadDigits(text, pos, yearDigits, year) || !Expect(text, pos, '-') ||
      !ReadDigits(text, pos, 2, month) || !Expect(text, pos, '-') ||
      !ReadDigits(text, pos, 2, day) || !Expect(text, pos, 'T') ||
      !ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') ||
      !ReadDigits(text, pos, 2, minute) || !Expect(text, pos, ':') ||
      !ReadDigits(text, pos, 2, second))
    return false;
  if (negativeYear) year = -year;
  // Outside text names a year of the calendar ISO 8601 counts without agreement: 0001..9999.
  if (!farYears && year < 1) return false;
  // The month is tested before DaysInMonth, which uses it as a table index.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 59)
    return false;
  // A twelve-digit year can exceed 64-bit seconds, so the sum is kept in 128 bits until the range
  // check at the end.
  i128 seconds = (i128{DaysFromCivil(year, month, day)} * 24 + hour) * 3600 + minute * 60 + second;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    const size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    if (pos == start) return false;
    // The first digit alone decides the rounding: .5 adds a second, .49 does not. Working on the
    // total lets 23:59:59.5 carry into the next day.
    if (text[start] >= '5') ++seconds;
  }
  if (pos < text.size() && text[pos] == 'Z') {
    ++pos;
  } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    const int64_t sign = text[pos++] == '+' ? 1 : -1;
    int64_t offsetHours, offsetMinutes = 0;
    if (!ReadDigits(text, pos, 2, offsetHours)) return false;
    // "+02", "+0200" and "+02:00" are all accepted. With no zone at all the time counts as UTC.
    if (pos < text.size()) {
      Expect(text, pos, ':');
      if (!ReadDigits(text, pos, 2, offsetMinutes)) return false;
    }
    if (offsetHours > 23 || offsetMinutes > 59) return false;
    // Local time is ahead of UTC for a positive offset, so it is subtracted: 12:00:00+02:00 is
    // 10:00:00Z.
    seconds -= sign * (offsetHours * 3600 + offsetMinutes * 60);
  }
  if (pos != text.size() || seconds < INT64_MIN || seconds > INT64_MAX) return false;
  result = static_cast<int64_t>(seconds);
  return true;
}

}  // namespace

TUnixTime TUnixTime::Get() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return TUnixTime{static_cast<int64_t>(now.tv_sec)};
}

TUnixTime TUnixTime::FromString(std::string_view text) {
  return Read(text, true);
}

TUnixTime TUnixTime::FromIso8601(std::string_view text) {
  return Read(text, false);
}

TUnixTime TUnixTime::Read(std::string_view text, bool farYears) {
  int64_t seconds = 0;
  if (!Parse(text, farYears, seconds))
    throw EConvertError(Format("'%.*s' is not a valid ISO 8601 date and time",
                               static_cast<int>(text.size()), text.data()));
  return TUnixTime{seconds};
}

TUnixTime TUnixTime::FromDateTime(TDateTime value) {
  // TDateTime counts days, with the time as a fraction: 25569.5 gives 0.5 * 86400 = 43200 seconds.
  const double seconds = std::round((value - kUnixEpochDateTime) * kSecondsPerDay);
  // Outside the int64 range the cast would be undefined; no real date gets near it.
  if (!(std::fabs(seconds) < 9.2e18))
    throw EConvertError(Format("%g is not a valid date and time", value));
  return TUnixTime{static_cast<int64_t>(seconds)};
}

TDateTime TUnixTime::ToDateTime() const {
  return static_cast<double>(Data) / kSecondsPerDay + kUnixEpochDateTime;
}

std::string TUnixTime::ToString() const {
  int64_t days = Data / kSecondsPerDay;
  int64_t rest = Data % kSecondsPerDay;
  // Division truncates towards zero, so times before 1970 need a step down: -1 becomes day -1 with
  // 86399 seconds left, 1969-12-31T23:59:59.
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  int64_t year, month, day;
  CivilFromDays(days, year, month, day);
  const char* sign = year < 0 ? "-" : "";
  // The sign is written apart so that the padding counts digits only: year -5 is "-0005", which
  // FromString reads back.
  const long long absYear = year < 0 ? -static_cast<long long>(year) : year;
  return Format("%s%04lld-%02d-%02dT%02d:%02d:%02d.000Z", sign, absYear, static_cast<int>(month),
                static_cast<int>(day), static_cast<int>(rest / 3600),
                static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
}

}  // namespace norvex
