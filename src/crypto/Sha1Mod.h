// First stage of the block hash: SHA-1 with replaceable round constants, fused with the
// per-position byte sums that the second stage adds back. Internal to the block hash; the
// constants are a parameter so that tests can check the structure against standard SHA-1.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace norvex::sha1mod {

using TRoundConstants = std::array<uint32_t, 4>;
using TSHA1Digest = std::array<uint8_t, 20>;

struct TPass {
  TSHA1Digest Digest;
  // ByteSums[k] = sum (mod 256) of every input byte whose index is k modulo 32.
  std::array<uint8_t, 32> ByteSums;
};

// The network's round constants: first 32 bits of the fractional parts of the square roots of
// the primes 101, 103, 107 and 109.
inline constexpr TRoundConstants kNetworkConstants = {0x0CC4A611, 0x261DC1F2, 0x5815A7BE,
                                                      0x70B7ED67};
inline constexpr TRoundConstants kStandardConstants = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC,
                                                       0xCA62C1D6};

TPass RunScalar(std::span<const uint8_t> data, const TRoundConstants& k) noexcept;
// Requires SHA, SSE4.1 and SSSE3 (see CpuHasShaNi).
TPass RunShaNi(std::span<const uint8_t> data, const TRoundConstants& k) noexcept;

// The whole block hash (both stages, network constants) of `count` messages of `size` bytes
// laid end to end; out[i] gets the hash of message i. Same requirements as RunShaNi.
using TBlockHashOut = std::array<uint8_t, 32>;
void BlockHashesShaNi(const uint8_t* records, size_t size, size_t count,
                      TBlockHashOut* out) noexcept;
bool CpuHasShaNi() noexcept;

// The padded tail of a message: the last partial block, 0x80, zeros and the bit length,
// in one or two 64-byte blocks. Returns the number of blocks (1 or 2).
size_t PadTail(std::span<const uint8_t> tail, uint64_t totalBytes,
               std::array<uint8_t, 128>& blocks) noexcept;

// Adds the bytes of a tail that starts at a multiple of 32 to the position sums.
inline void AddTailSums(std::array<uint8_t, 32>& sums, std::span<const uint8_t> tail) noexcept {
  for (size_t i = 0; i < tail.size(); ++i)
    sums[i & 31] = static_cast<uint8_t>(sums[i & 31] + tail[i]);
}

}  // namespace norvex::sha1mod
