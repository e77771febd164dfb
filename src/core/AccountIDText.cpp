/*
 * Accepts text as an account ID only if the entire string parses and fits 32 bits; ID is written
 * on success alone.
 */
#include "core/AccountIDText.h"

#include <limits>
#include <stdexcept>

namespace norvex {

bool ParseAccountID(const std::string& Text, int64_t& ID) {
  try {
    std::size_t used = 0;
    const long long value = std::stoll(Text, &used);
    // For "12a" stoll stops after 2 of 3 characters, so it is refused.
    if (used != Text.size() || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max())
      return false;
    ID = value;
    return true;
  } catch (const std::logic_error&) {
    return false;
  }
}

}  // namespace norvex
