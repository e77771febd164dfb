// Account codes: an account number hidden behind a random pad that travels inside the code.
// Every encoding of a number differs, and all of them decode to it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace norvex {

inline constexpr int32_t kAccountCodeLength = 32;
inline constexpr uint64_t kAccountCodeMaxValue = 9'999'999'999'999'999;

// The code alphabet: the random-string alphabet without "o", which reads like zero. 56
// characters; frozen, since codes are stored and exchanged.
inline constexpr std::string_view kAccountCodeAlphabet =
    "0123456789ABCDEFGHJKLMNPRSTUVWXYabcdefghijkmnpqrstuvwxyz";

// A fresh code of `length` characters (the system passes 32) for the value. Raises
// ERequireException for a value above kAccountCodeMaxValue or a length below 32.
std::string EncodeCode(uint64_t value, int32_t length = kAccountCodeLength);

// The account number of a code; 0 for anything that is not a valid 32-character code.
int64_t DecodeCode(std::string_view text) noexcept;

}  // namespace norvex
