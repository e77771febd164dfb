// TUnixTime: whole seconds since 1970-01-01T00:00:00 UTC, the event time of every chained record.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace norvex {

// Days since 1899-12-30 as a floating number (the desktop date-time value).
using TDateTime = double;

struct TUnixTime {
  int64_t Data = 0;  // stored in records as these 8 bytes, little-endian

  // The current time, true UTC from the system clock.
  static TUnixTime Get();
  // 2^31 - 1 (2038-01-19T03:14:07.000Z), not the 64-bit maximum.
  static constexpr TUnixTime Max() { return TUnixTime{2147483647}; }

  // ISO 8601 "YYYY-MM-DDTHH:MM:SS[.fff][Z|+HH:MM|-HH:MM]"; an offset is applied, no zone
  // means UTC, a fraction rounds to the nearest second. Anything else raises EConvertError.
  // Also reads back every text ToString writes, years beyond 0..9999 included.
  static TUnixTime FromString(std::string_view text);
  // The same for text from outside (requests, parameters): the year is exactly four digits,
  // unsigned, 0001..9999, as ISO 8601 has it.
  static TUnixTime FromIso8601(std::string_view text);
  static TUnixTime FromDateTime(TDateTime value);  // rounded to the nearest second

  // "2024-03-05T14:07:09.000Z"; years outside 0..9999 keep all their digits (and a "-").
  std::string ToString() const;
  TDateTime ToDateTime() const;

  // FromTime <= *this <= ToTime.
  bool InRange(TUnixTime fromTime, TUnixTime toTime) const {
    return fromTime.Data <= Data && Data <= toTime.Data;
  }

  friend constexpr auto operator<=>(const TUnixTime&, const TUnixTime&) = default;

 private:
  static TUnixTime Read(std::string_view text, bool farYears);
};

static_assert(sizeof(TUnixTime) == 8 && std::is_trivially_copyable_v<TUnixTime> &&
              std::is_standard_layout_v<TUnixTime>);

}  // namespace norvex
