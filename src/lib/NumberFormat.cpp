/*
 * Converts long double values to decimal text and back. FloatToStrDigits writes up to a given
 * number of decimals without trailing zeros, while FixedTwo always writes two and serves the
 * percent and dollar forms. The parse functions share TryParseFloat and differ only in how they
 * treat bad or empty text. The one shared state is the local separator, which affects output only:
 * parsing accepts both '.' and ','.
 */
#include "lib/NumberFormat.h"

#include <atomic>
#include <cmath>
#include <cstdlib>

#include "lib/CLocale.h"
#include "lib/ConvertError.h"
#include "lib/FloatDecimal.h"
#include "lib/Types.h"

namespace norvex {
namespace {

// Relaxed order is enough: the character stands alone and no other data is published through it.
std::atomic<char> gLocalSeparator{'.'};

// Fixed two-decimal text of |value| with the separator, "-" only when digits remain non-zero.
std::string FixedTwo(long double value, const char* positiveSign) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  char buffer[128];
  const long double magnitude = std::fabs(value);
  std::string text;
  // Below this limit the text has about 64 characters, well within the buffer.
  if (magnitude < 1e60L) {
    FormatCLocale(buffer, sizeof buffer, "%.2Lf", magnitude);
    text = buffer;
  } else {
    text = FloatToStrDigits(magnitude, 2, '.');  // no room for such a number in fixed form
    if (text.find('.') == std::string::npos) text += ".00";
  }
  for (char& c : text)
    if (c == '.') c = LocalFormatSettings().DecimalSeparator;
  // Tested on the rounded text, so -0.001 gives "0.00" without a sign.
  if (text.find_first_of("123456789") == std::string::npos) return text;  // rounds to zero
  return text.insert(0, value < 0 ? "-" : positiveSign);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The grammar of a decimal number; strtold alone would also take hex, "inf" and "nan".
bool IsDecimalNumber(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  // Counted on both sides of the point, so "5." and ".5" pass but "." fails.
  size_t mantissaDigits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t start = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i == start) return false;
  }
  return i == s.size();
}

bool TryParseFloat(std::string_view text, long double& value) {
  std::string s(text);
  // A comma is a decimal point, never a thousands separator: "1,234" reads as 1.234, and "1,234.5"
  // fails for its two points.
  for (char& c : s)
    if (c == ',') c = '.';
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  s = s.substr(first, s.find_last_not_of(' ') - first + 1);
  if (!IsDecimalNumber(s)) return false;
  char* end = nullptr;
  // An overflow such as "1e99999" stores infinity in value before false is returned, so callers
  // must not use value then.
  value = strtold_l(s.c_str(), &end, CLocale());
  return end == s.c_str() + s.size() && std::isfinite(value);
}

}  // namespace

TFormatSettings InvariantFormatSettings() {
  return TFormatSettings{'.'};
}

TFormatSettings LocalFormatSettings() {
  return TFormatSettings{gLocalSeparator.load(std::memory_order_relaxed)};
}

void SetLocalFormatSettings(const TFormatSettings& settings) {
  gLocalSeparator.store(settings.DecimalSeparator, std::memory_order_relaxed);
}

std::string FloatToStrDigits(long double value, uint8_t digits, char separator) {
  const TFloatDecimal decimal = FloatToDecimal(value, 16, digits + 2);
  // Exponent is the number of digits before the point. Digits "12345" with Exponent 3 and digits 1
  // keep four, giving "123.4"; the rest is cut here, not rounded.
  const int wanted = std::min(decimal.Exponent + digits, 21);
  std::string s;
  if (wanted > 0) s = decimal.Digits.substr(0, static_cast<size_t>(wanted));
  while (!s.empty() && s.back() == '0') s.pop_back();
  // Returns before the sign is added, so no "-0" appears.
  if (s.empty()) return "0";
  const int exponent = decimal.Exponent;
  if (exponent > 0) {
    // Otherwise the stripped zeros of a whole number are put back: "12" with Exponent 4 becomes
    // "1200".
    if (static_cast<size_t>(exponent) < s.size())
      s.insert(static_cast<size_t>(exponent), 1, separator);
    else
      s.append(static_cast<size_t>(exponent) - s.size(), '0');
  } else {
    // "5" with Exponent -2 becomes "005", then "0.005".
    s.insert(0, static_cast<size_t>(-exponent), '0');
    s.insert(s.begin(), {'0', separator});
  }
  if (decimal.Negative) s.insert(s.begin(), '-');
  return s;
}

std::string FloatToStrDigitsLocal(long double value, uint8_t digits) {
  return FloatToStrDigits(value, digits, LocalFormatSettings().DecimalSeparator);
}

std::string FloatToStrDigitsInvariant(long double value, uint8_t digits) {
  return FloatToStrDigits(value, digits, '.');
}

std::string FormatPercent(long double value) {
  return FixedTwo(value, "+") + "%";
}

std::string FormatDollars(long double value) {
  return "$ " + FixedTwo(value, "");
}

long double ParseFloat(std::string_view text) {
  long double value = 0;
  if (!TryParseFloat(text, value))
    throw EConvertError(Format("'%.*s' is not a valid floating point value",
                               static_cast<int>(text.size()), text.data()));
  return value;
}

long double ParseFloatDef(std::string_view text, long double defaultValue) {
  long double value = 0;
  return TryParseFloat(text, value) ? value : defaultValue;
}

long double ParseOptionalFloat(std::string_view text, long double defaultValue) {
  // Only empty text gives the default; other invalid text raises, unlike in ParseFloatDef.
  return text.empty() ? defaultValue : ParseFloat(text);
}

}  // namespace norvex
