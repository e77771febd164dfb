/*
 * Hashes a message in portable code, 64 bytes at a time, and sums its bytes by position in the
 * same walk. RunScalar feeds full blocks to Compress and AddBlockSums, then the remainder to
 * AddTailSums and, once padded, to Compress. Padding thus reaches the digest but not the sums.
 */
#include <bit>
#include <cstring>

#include "crypto/Sha1Mod.h"

namespace norvex::sha1mod {
namespace {

inline uint32_t LoadBE32(const uint8_t* p) noexcept {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

inline void StoreBE32(uint8_t* p, uint32_t v) noexcept {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

void Compress(std::array<uint32_t, 5>& state, const uint8_t* block,
              const TRoundConstants& k) noexcept {
  // Sixteen-word ring: W[t] for t >= 16 overwrites W[t - 16].
  uint32_t w[16];
  for (int t = 0; t < 16; ++t) w[t] = LoadBE32(block + 4 * t);

  uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
  for (int t = 0; t < 80; ++t) {
    if (t >= 16) {
      // At t = 16 the masked indices are 13, 8 and 2, and slot 0 still holds W[0], which is read
      // before it is overwritten.
      w[t & 15] = std::rotl(w[(t - 3) & 15] ^ w[(t - 8) & 15] ^ w[(t - 14) & 15] ^ w[t & 15], 1);
    }
    uint32_t f;
    if (t < 20) {
      f = (b & c) | (~b & d);
    } else if (t < 40 || t >= 60) {
      f = b ^ c ^ d;
    } else {
      f = (b & c) | (b & d) | (c & d);
    }
    const uint32_t temp = std::rotl(a, 5) + f + e + k[static_cast<size_t>(t / 20)] + w[t & 15];
    e = d;
    d = c;
    c = std::rotl(b, 30);
    b = a;
    a = temp;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
}

// Input bytes land on position (index mod 32); a block covers each position twice.
void AddBlockSums(std::array<uint8_t, 32>& sums, const uint8_t* block) noexcept {
  for (size_t j = 0; j < 32; ++j)
    sums[j] = static_cast<uint8_t>(sums[j] + block[j] + block[j + 32]);
}

}  // namespace

size_t PadTail(std::span<const uint8_t> tail, uint64_t totalBytes,
               std::array<uint8_t, 128>& blocks) noexcept {
  blocks.fill(0);
  if (!tail.empty()) std::memcpy(blocks.data(), tail.data(), tail.size());
  blocks[tail.size()] = 0x80;
  // The 0x80 byte and the 8-byte length need nine bytes: a 55-byte tail fills one block exactly, a
  // 56-byte tail needs a second. The tail must be shorter than 64 bytes.
  const size_t count = tail.size() < 56 ? 1 : 2;
  const uint64_t bits = totalBytes * 8;
  uint8_t* end = blocks.data() + 64 * count;
  // The length is written backwards from the block's end, lowest byte last: a 3-byte message has
  // 24 bits, so end[-1] is 0x18.
  for (int i = 1; i <= 8; ++i) end[-i] = static_cast<uint8_t>(bits >> (8 * (i - 1)));
  return count;
}

TPass RunScalar(std::span<const uint8_t> data, const TRoundConstants& k) noexcept {
  std::array<uint32_t, 5> state = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  TPass pass{};

  const size_t fullBlocks = data.size() / 64;
  const uint8_t* p = data.data();
  for (size_t i = 0; i < fullBlocks; ++i, p += 64) {
    Compress(state, p, k);
    AddBlockSums(pass.ByteSums, p);
  }
  const auto tail = data.subspan(fullBlocks * 64);
  // Full blocks end at a multiple of 64, so tail index 0 falls on position 0 of the sums.
  AddTailSums(pass.ByteSums, tail);

  std::array<uint8_t, 128> padded;
  const size_t count = PadTail(tail, data.size(), padded);
  for (size_t i = 0; i < count; ++i) Compress(state, padded.data() + 64 * i, k);

  for (size_t i = 0; i < 5; ++i) StoreBE32(pass.Digest.data() + 4 * i, state[i]);
  return pass;
}

}  // namespace norvex::sha1mod
