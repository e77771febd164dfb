// The network's block hash: 32 bytes over any block of bytes. Every chain link and every
// account signature digest is one, so its output must never change.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace norvex {

inline constexpr size_t kBlockHashSize = 32;
using TBlockHashBytes = std::array<uint8_t, kBlockHashSize>;

// The block hash of the bytes: no allocation, no copy of the input. Uses the CPU's SHA
// extensions when it has them; the result is the same either way.
TBlockHashBytes BlockHash(std::span<const uint8_t> data) noexcept;

// The block hashes of `count` records of `size` bytes laid end to end: out[i] is
// BlockHash of record i. Faster per record than one call each (several records are hashed at once).
void BlockHashRecords(const uint8_t* records, size_t size, size_t count,
                      TBlockHashBytes* out) noexcept;

// Equality of two hashes without a library call: the inner loop of chain validation.
inline bool SameBlockHash(const TBlockHashBytes& a, const TBlockHashBytes& b) noexcept {
  uint64_t x[4], y[4];
  std::memcpy(x, a.data(), sizeof x);
  std::memcpy(y, b.data(), sizeof y);
  return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3])) == 0;
}

// The portable path, always available (tests compare the two).
TBlockHashBytes BlockHashScalar(std::span<const uint8_t> data) noexcept;

// The SHA-extension path; call only when BlockHashHasShaNi() is true.
TBlockHashBytes BlockHashShaNi(std::span<const uint8_t> data) noexcept;
bool BlockHashHasShaNi() noexcept;

// The hashing record of the chain layer: each Update replaces Hash with the block hash of the
// given bytes (the 33rd byte is never used).
struct THashSHA1_mod {
  using Tsb32 = std::array<uint8_t, 33>;
  Tsb32 Hash{};

  void Update(const void* AData, uint32_t ALength) noexcept;
  std::vector<uint8_t> HashAsBytes() const;
};

}  // namespace norvex
