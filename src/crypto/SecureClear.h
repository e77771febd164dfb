// Zero-fill of key material that the optimiser may not remove.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvex {

// Writes length zero bytes at buffer; nothing when length <= 0 or buffer is null.
void SecureClear(void* buffer, std::ptrdiff_t length) noexcept;

// Fixed-size forms for the 64- and 128-byte key blocks of the keyed hashes.
void SecureClear64(void* buffer) noexcept;
void SecureClear128(void* buffer) noexcept;

}  // namespace norvex
