// The operating system's cryptographically secure random source. Nothing here is ever seeded.
#pragma once

#include <cstdint>
#include <span>

namespace norvex {

// Fills the bytes from getrandom(2); raises EInOutError when the source fails.
void SecureRandomBytes(std::span<uint8_t> bytes);
uint64_t SecureRandomUInt64();
// Uniform in 0 .. bound-1 by rejection sampling (no modulo bias); 0 when bound <= 1.
uint64_t SecureRandomBelow(uint64_t bound);

}  // namespace norvex
