#include "lib/FloatDecimal.h"

#include <locale.h>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "lib/CLocale.h"

namespace norvex {
namespace {

// Splits "d.ddde+X" (any radix character) into digits and X.
void ParseScientific(const char* text, std::string& digits, int& exponent) {
  digits.clear();
  const char* p = text;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  exponent = *p == 'e' ? std::atoi(p + 1) : 0;
}

}  // namespace

TFloatDecimal FloatToDecimal(long double value, int precision, int decimals) {
  TFloatDecimal result;
  result.Negative = std::signbit(value);
  if (!std::isfinite(value) || value == 0) return result;
  const long double magnitude = std::fabs(value);

  // The decimal exponent of the exact value: 26 digits cannot round up to the next power of ten,
  // since no 64-bit mantissa lies that close below one.
  char buffer[64];
  std::string digits;
  int exponent = 0;
  FormatCLocale(buffer, sizeof buffer, "%.25Le", magnitude);
  ParseScientific(buffer, digits, exponent);
  const int kept = std::min(precision, exponent + 1 + decimals);
  if (kept <= 0) return result;

  FormatCLocale(buffer, sizeof buffer, "%.*Le", kept - 1, magnitude);
  ParseScientific(buffer, digits, exponent);
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  result.Digits = std::move(digits);
  result.Exponent = exponent + 1;
  return result;
}

}  // namespace norvex
