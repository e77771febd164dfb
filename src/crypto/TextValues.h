// Fixed-size 8-bit text fields of stored records (Windows-1252 on every node, so record bytes
// never depend on the machine's locale). Texts are UTF-8 std::string on our side; a field is
// zero-filled first, then takes as many bytes of the 8-bit text as fit.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace norvex {

// A user's random sign-in key.
struct TUserRandomKey {
  std::array<uint8_t, 32> Data{};

  static TUserRandomKey FromString(std::string_view text);
  // "" when the first byte is zero; otherwise all 32 bytes, zero bytes kept as U+0000.
  std::string ToString() const;

  // Compares the text form exactly.
  friend bool operator==(const TUserRandomKey& key, std::string_view text) {
    return key.ToString() == text;
  }
};

// The identity of a contract result, node, storage or file.
struct TIdentity {
  std::array<uint8_t, 32> Data{};

  static TIdentity FromString(std::string_view text);
  // The text up to the first zero byte.
  std::string ToString() const;

  friend bool operator==(const TIdentity&, const TIdentity&) = default;
};

// An account's or a token holding's address.
struct TAddress {
  std::array<uint8_t, 32> Data{};

  static TAddress FromString(std::string_view text);
  // A fresh address: 32 characters of RandomString.
  static TAddress GenerateNew();
  // The text up to the first zero byte.
  std::string ToString() const;

  friend bool operator==(const TAddress&, const TAddress&) = default;
};

// A currency ticker of up to 6 bytes.
struct TCurrency {
  std::array<uint8_t, 6> Data{};

  static TCurrency FromString(std::string_view text);
  // "" when the first byte is zero; otherwise the text without its trailing zero bytes.
  std::string ToString() const;

  friend bool operator==(const TCurrency&, const TCurrency&) = default;
};

static_assert(sizeof(TUserRandomKey) == 32 && alignof(TUserRandomKey) == 1);
static_assert(sizeof(TIdentity) == 32 && alignof(TIdentity) == 1);
static_assert(sizeof(TAddress) == 32 && alignof(TAddress) == 1);
static_assert(sizeof(TCurrency) == 6 && alignof(TCurrency) == 1);

}  // namespace norvex
