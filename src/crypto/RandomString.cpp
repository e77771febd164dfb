#include "crypto/RandomString.h"

#include <array>

#include "crypto/SecureRandom.h"

namespace norvex {

std::string RandomText(std::string_view alphabet, size_t count) {
  const size_t size = alphabet.size();
  // Bytes below `limit` hold a whole number of copies of every index; the rest are redrawn.
  const size_t limit = 256 - 256 % size;
  std::string text;
  text.reserve(count);
  std::array<uint8_t, 64> pool;
  while (text.size() < count) {
    SecureRandomBytes(pool);
    for (const uint8_t byte : pool) {
      if (byte >= limit) continue;
      text.push_back(alphabet[byte % size]);
      if (text.size() == count) break;
    }
  }
  return text;
}

std::string RandomString(int32_t Count) {
  if (Count <= 0) return {};
  return RandomText(kRandomStringAlphabet, static_cast<size_t>(Count));
}

}  // namespace norvex
