// Random values for RSA key generation and padding. Every value comes straight from the
// operating system's secure source (crypto/SecureRandom.h): no seed, no state, any thread.
// A failing source raises EInOutError, which ends the key generation or padding.
#pragma once

#include <cstdint>
#include <span>

namespace norvex {

// 64 bits from the secure source.
uint64_t RandomUniform();
// 0 when n <= 1 (nothing drawn); otherwise one RandomUniform() word modulo n.
uint32_t RandomUniform(uint32_t n);
uint8_t RandomByte();
// 1..255: a zero byte is drawn again.
uint8_t RandomByteNonZero();
bool RandomBoolean();

// Fills the bytes with RandomByteNonZero values, drawing from the source in bulk.
void RandomBytesNonZero(std::span<uint8_t> bytes);

}  // namespace norvex
