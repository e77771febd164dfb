// Random texts over a fixed alphabet, from the operating system's secure random source.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace norvex {

// Digits and letters without I, O, Q, Z and l: nothing that reads like another character.
inline constexpr std::string_view kRandomStringAlphabet =
    "0123456789ABCDEFGHJKLMNPRSTUVWXYabcdefghijkmnopqrstuvwxyz";

// `Count` characters, each uniform and independent over kRandomStringAlphabet; "" for Count <= 0.
std::string RandomString(int32_t Count);

// `count` characters, each uniform and independent over `alphabet` (1 .. 256 characters).
std::string RandomText(std::string_view alphabet, size_t count);

}  // namespace norvex
