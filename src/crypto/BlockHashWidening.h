// Second stage of the block hash: the frozen widening constants, shared by the portable and
// the SIMD widening. Every stored chain link depends on them: they can never change.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace norvex::widening {

// Digest byte added to B[i] for i = 12 .. 32: (7 * i) mod 19, which reaches every one of the
// digest bytes 0 .. 18.
constexpr uint8_t DigestIndex(int i) {
  return static_cast<uint8_t>((7 * i) % 19);
}
// B[33]: the first byte of the fractional part of pi (0x243F6A88...).
inline constexpr uint8_t kClosingByte = 0x24;
// Addend of position p: the two top bytes of the golden-ratio word 0x9E3779B9 as p * 0x9E + 0x37.
constexpr uint8_t PositionAddend(int p) {
  return static_cast<uint8_t>(p * 0x9E + 0x37);
}

inline constexpr std::array<uint8_t, 32> kPositionAddends = [] {
  std::array<uint8_t, 32> addends{};
  for (int p = 1; p <= 32; ++p) addends[static_cast<size_t>(p - 1)] = PositionAddend(p);
  return addends;
}();

// Four rounds of "S += sum of all; add S to all" add the same amount to every position, and
// that amount is linear in the starting sum: this is its factor (mod 256).
inline constexpr uint8_t kRoundsFactor = [] {
  unsigned sum = 1, s = 0, added = 0;
  for (int round = 0; round < 4; ++round) {
    s += sum;
    added += s;
    sum += 32 * s;
  }
  return static_cast<uint8_t>(added);
}();

}  // namespace norvex::widening
