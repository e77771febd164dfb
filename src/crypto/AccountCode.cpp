/*
 * Hides the sixteen decimal digits of a number by shifting each along the alphabet by the position
 * of a random pad character. EncodeCode puts the pad first and the shifted digits after it;
 * DecodeCode subtracts the pad again and checks that each result is a digit. Both rely on one
 * table of positions counted from 1.
 */
#include "crypto/AccountCode.h"

#include <array>

#include "crypto/RandomString.h"
#include "lib/Types.h"

namespace norvex {
namespace {

constexpr int kAlphabetSize = 56;
static_assert(kAccountCodeAlphabet.size() == kAlphabetSize);

// Position of each character in the alphabet, from 1; 0 for characters outside it.
constexpr std::array<uint8_t, 256> kPositions = [] {
  std::array<uint8_t, 256> positions{};
  for (size_t i = 0; i < kAccountCodeAlphabet.size(); ++i) {
    positions[static_cast<uint8_t>(kAccountCodeAlphabet[i])] = static_cast<uint8_t>(i + 1);
  }
  return positions;
}();

constexpr int Pos(char c) {
  return kPositions[static_cast<uint8_t>(c)];
}
constexpr char At(int position) {
  return kAccountCodeAlphabet[static_cast<size_t>(position - 1)];
}

}  // namespace

std::string EncodeCode(uint64_t value, int32_t length) {
  RequireFmt(value <= kAccountCodeMaxValue, "account code value %llu out of range",
             static_cast<unsigned long long>(value));
  RequireFmt(length >= kAccountCodeLength, "account code length %d too short", length);

  const std::string pad = RandomText(kAccountCodeAlphabet, static_cast<size_t>(length - 16));
  std::array<char, 16> digits;
  // Fills from the right with leading zeros, so 42 becomes fourteen zeros and then 42.
  for (size_t i = 16; i-- > 0; value /= 10) digits[i] = static_cast<char>('0' + value % 10);

  std::string code = pad;
  for (size_t i = 0; i < 16; ++i) {
    int s = Pos(pad[i]) + Pos(digits[i]);
    // Wraps within 1 to 56: pad z (56) plus digit 0 (1) gives 57, which becomes 1.
    if (s > kAlphabetSize) s -= kAlphabetSize;
    code.push_back(At(s));
  }
  return code;
}

int64_t DecodeCode(std::string_view text) noexcept {
  if (text.size() != static_cast<size_t>(kAccountCodeLength)) return 0;
  int64_t value = 0;
  for (size_t i = 0; i < 16; ++i) {
    const int pad = Pos(text[i]);
    const int body = Pos(text[16 + i]);
    if (pad == 0 || body == 0) return 0;
    int d = body - pad;
    // Undoes the wrap: body 1 minus pad 56 is -55, and adding 56 gives 1, the digit 0.
    if (d <= 0) d += kAlphabetSize;
    const char digit = At(d);
    if (digit < '0' || digit > '9') return 0;
    value = value * 10 + (digit - '0');
  }
  return value;
}

}  // namespace norvex
