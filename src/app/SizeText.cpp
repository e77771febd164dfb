#include "app/SizeText.h"

#include <cmath>

#include "lib/NumberFormat.h"

namespace norvex {

namespace {

// "0.#": one decimal at most, rounded, no trailing zero.
std::string OneDecimal(long double Value) {
  return FloatToStrDigitsLocal(std::round(Value * 10) / 10, 1);
}

}  // namespace

std::string FormatSizeKB(int64_t SizeKb) {
  const auto size = static_cast<long double>(SizeKb);
  if (SizeKb >= 1048576) return OneDecimal(size / 1024 / 1024) + " Gb";
  if (SizeKb < 1024) return OneDecimal(size) + " Kb";
  return OneDecimal(size / 1024) + " Mb";
}

}  // namespace norvex
