// The numbers of a lottery ticket or draw, as stored in the lottery records, with their JSON and
// text forms.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>

namespace norvex {

// The integer value of a JSON number (a fraction cut off): Message when it is no number or a
// float outside the 64-bit range, which has no integer value.
int64_t JsonInteger(const nlohmann::ordered_json& Value, const std::string& Message);

// The number types are trivial so that they can overlay a start's hidden numbers; value-initialise
// them ({}) for zeros.

// Six numbers 1 to 49.
struct TLottoNumbers {
  std::array<uint8_t, 6> Data;

  // Exactly six elements, each taken as a byte: "wrong numbers".
  static TLottoNumbers FromJson(const nlohmann::ordered_json& Json);
  // Exactly six bytes: "wrong number data".
  static TLottoNumbers FromBytes(std::span<const uint8_t> Bytes);
  nlohmann::ordered_json ToJson() const;
  // "[1,2,3,4,5,6]"
  std::string ToString() const;

  bool Contains(uint8_t Value) const;
  // Six distinct values of 1 .. 49: a ticket is a set of numbers.
  bool IsValid() const;

  friend bool operator==(const TLottoNumbers&, const TLottoNumbers&) = default;
};
static_assert(sizeof(TLottoNumbers) == 6 && alignof(TLottoNumbers) == 1);

// How many distinct numbers of Left occur in Right (0 to 6): a repeated number counts once.
int32_t operator*(const TLottoNumbers& Left, const TLottoNumbers& Right);

// Six digit characters as 8-bit codes.
struct TFreeTessaroNumbers {
  std::array<uint8_t, 6> Data;

  // The first six characters, zero-filled.
  static TFreeTessaroNumbers FromString(std::string_view Text);
  // Without trailing zero bytes.
  std::string ToString() const;

  friend bool operator==(const TFreeTessaroNumbers&, const TFreeTessaroNumbers&) = default;
};
static_assert(sizeof(TFreeTessaroNumbers) == 6 && alignof(TFreeTessaroNumbers) == 1);

// Seven digit characters; the seventh is the joker position.
struct TTessaroNumbers {
  std::array<uint8_t, 7> Data;

  static TTessaroNumbers FromString(std::string_view Text);
  // "" when the first byte is 0.
  std::string ToString() const;

  friend bool operator==(const TTessaroNumbers&, const TTessaroNumbers&) = default;
};
static_assert(sizeof(TTessaroNumbers) == 7 && alignof(TTessaroNumbers) == 1);

// Six numbers 1 to 16, then one symbol character of "ZORB".
struct TDorvitaNumbers {
  std::array<uint8_t, 7> Data;

  // Exactly seven elements: six numbers, then a one-character text stored as its low 8 bits;
  // "wrong win_numbers".
  static TDorvitaNumbers FromJson(const nlohmann::ordered_json& Json);
  // Exactly seven bytes: "wrong number data".
  static TDorvitaNumbers FromBytes(std::span<const uint8_t> Bytes);
  nlohmann::ordered_json ToJson() const;

  // Six distinct numbers of 1 .. 16 and a symbol of the alphabet.
  bool IsValid() const;

  friend bool operator==(const TDorvitaNumbers&, const TDorvitaNumbers&) = default;
};
static_assert(sizeof(TDorvitaNumbers) == 7 && alignof(TDorvitaNumbers) == 1);

inline constexpr std::string_view kDorvitaSymbols = "ZORB";

}  // namespace norvex
