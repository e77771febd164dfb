#include "crypto/RsaRandom.h"

#include "crypto/SecureRandom.h"

namespace norvex {

uint64_t RandomUniform() {
  return SecureRandomUInt64();
}

uint32_t RandomUniform(uint32_t n) {
  if (n <= 1) return 0;
  return static_cast<uint32_t>(RandomUniform() % n);
}

uint8_t RandomByte() {
  uint8_t b = 0;
  SecureRandomBytes({&b, 1});
  return b;
}

uint8_t RandomByteNonZero() {
  for (;;) {
    const uint8_t b = RandomByte();
    if (b != 0) return b;
  }
}

bool RandomBoolean() {
  return (RandomByte() & 1) != 0;
}

void RandomBytesNonZero(std::span<uint8_t> bytes) {
  // One system call for the whole span; only the (rare) zero bytes are drawn again.
  SecureRandomBytes(bytes);
  for (uint8_t& b : bytes)
    while (b == 0) SecureRandomBytes({&b, 1});
}

}  // namespace norvex
