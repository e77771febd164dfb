// Single-precision fields of stored records filled from parsed parameters.
#pragma once

#include <cmath>
#include <limits>

namespace norvex {

// A parsed value beyond float's range becomes ±infinity instead of an undefined conversion (the
// parsers accept any finite number); values in range convert as a plain cast does.
inline float ToStoredFloat(long double Value) noexcept {
  constexpr long double kMax = std::numeric_limits<float>::max();
  if (Value > kMax) return std::numeric_limits<float>::infinity();
  if (Value < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(Value);
}

}  // namespace norvex
