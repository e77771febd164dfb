/*
 * Turns a size in KiB into a short text by choosing one of three units and rounding the number for
 * it.
 */
#include "text/SizeText.h"

#include <cmath>

#include "lib/NumberFormat.h"
#include "text/TextLanguage.h"
#include "text/TextTable.h"

namespace norvex {

namespace {

// "0.#": one decimal at most, rounded, no trailing zero, the system's separator.
std::string OneDecimal(long double Value) {
  // Formatted with a point first, so the point can be found and replaced by a separator of several
  // bytes.
  std::string text = FloatToStrDigits(std::round(Value * 10) / 10, 1, '.');
  if (const size_t point = text.find('.'); point != std::string::npos)
    text.replace(point, 1, GetSystemDecimalSeparator());
  return text;
}

}  // namespace

std::string FormatSizeKB(int64_t SizeKb) {
  const auto size = static_cast<long double>(SizeKb);
  if (SizeKb >= 1048576) return OneDecimal(size / 1024 / 1024) + " " + GetText(96);
  if (SizeKb < 1024) return OneDecimal(size) + " " + GetText(248);
  return OneDecimal(size / 1024) + " " + GetText(129);
}

}  // namespace norvex
