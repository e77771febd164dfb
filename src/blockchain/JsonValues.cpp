/*
 * Converts stored field values to JSON values, and masks the password in request parameters. Times
 * become calendar text through integer day arithmetic, independent of time zone and locale. The
 * numeric forms all end in JsonFloat, which settles the precision, while the text forms differ
 * only in how they treat zero units.
 */
#include "blockchain/JsonValues.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "lib/CLocale.h"
#include "lib/Encodings.h"
#include "lib/Types.h"
#include "lib/Unicode.h"

namespace norvex {
namespace {

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  // Counts from 0000-03-01 instead, so the leap day ends each year. Day 0 becomes 719468: era 4,
  // day 135080 of the era, year 369 of it and day 306 of that year, which is 1 January 1970.
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close a year that began in March, so they belong to the next calendar
  // year.
  if (m <= 2) ++y;
}

// 0001-01-01T00:00:00Z and 9999-12-31T23:59:59Z.
constexpr int64_t kFirstTime = -62135596800;
constexpr int64_t kLastTime = 253402300799;

}  // namespace

TJson JsonTime(int64_t unixTime) {
  if (unixTime < kFirstTime || unixTime > kLastTime) return unixTime;
  // Rounds down for negative times too, keeping secs within 0..86399: -1 is day -1, second 86399,
  // hence 1969-12-31T23:59:59.
  const int64_t days = (unixTime >= 0 ? unixTime : unixTime - 86399) / 86400;
  const int64_t secs = unixTime - days * 86400;
  int64_t y = 0;
  unsigned m = 0, d = 0;
  CivilFromDays(days, y, m, d);
  return Format("%.4lld-%.2u-%.2uT%.2lld:%.2lld:%.2lld.000Z", static_cast<long long>(y), m, d,
                static_cast<long long>(secs / 3600), static_cast<long long>(secs / 60 % 60),
                static_cast<long long>(secs % 60));
}

TJson JsonHex(std::span<const uint8_t> bytes) {
  return BytesToHex(bytes);
}

TJson JsonFloat(long double value) {
  if (!std::isfinite(value)) return nullptr;  // JSON has no NaN or infinity
  // Rounded to 15 significant digits, through text made and read in the C locale.
  char text[64];
  // The float 0.1f, widened, prints as 0.100000001490116 and is read back as the double nearest to
  // that text.
  FormatCLocale(text, sizeof text, "%.15Lg", value);
  return ::strtod_l(text, nullptr, CLocale());
}

TJson JsonScaled(uint64_t value) {
  return JsonFloat(static_cast<long double>(value) / 10000000000.0L);
}

TJson JsonFiatPrice(float value) {
  if (!std::isfinite(value)) return nullptr;
  // nearbyintl follows the thread's rounding mode, so ties go to even only while FE_TONEAREST is
  // set. The caller's mode is put back straight after. 0.1f scales to about 100000.0015, rounds to
  // 100000 and is written as 0.1.
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const long double rounded = std::nearbyintl(static_cast<long double>(value) * 1000000.0L);
  std::fesetround(saved);
  return JsonFloat(rounded / 1000000.0L);
}

TJson JsonText16(std::span<const char16_t> units) {
  size_t n = 0;
  while (n < units.size() && units[n] != 0) ++n;
  return Utf16ToUtf8(std::u16string_view(units.data(), n));
}

TJson JsonIdText(std::span<const uint8_t> bytes) {
  size_t n = 0;
  while (n < bytes.size() && bytes[n] != 0) ++n;
  return AnsiToUtf8(bytes.first(n));
}

TJson JsonAnsiText(std::span<const uint8_t> bytes) {
  // Zeros inside the text survive: the bytes 41 00 42 00 give three characters here but only "A"
  // in JsonIdText.
  size_t n = bytes.size();
  while (n > 0 && bytes[n - 1] == 0) --n;
  return AnsiToUtf8(bytes.first(n));
}

TJson JsonRawAnsiText(std::span<const uint8_t> bytes) {
  if (bytes.empty() || bytes[0] == 0) return "";
  return AnsiToUtf8(bytes);
}

std::string MaskRequestParams(std::string_view Contract, std::string_view Method,
                              std::string_view Params) {
  if (Contract != "Accounts" || (Method != "SignInto" && Method != "RegistrationLight"))
    return std::string(Params);
  const size_t first = Params.find('\x01');
  if (first == std::string_view::npos) return std::string(Params);
  // Without a second separator the password runs to the end and nothing follows the mask. The mask
  // has six stars whatever the password's length.
  const size_t second = Params.find('\x01', first + 1);
  std::string masked(Params.substr(0, first + 1));
  masked += "******";
  if (second != std::string_view::npos) masked += Params.substr(second);
  return masked;
}

}  // namespace norvex
