/*
 * Converts fixed-size record fields to and from UTF-8 text. FromString gives StrToFixedBytes the
 * field's bytes and length, so the array size sets how much text is kept. On the way back,
 * identities and addresses are cut at the first zero byte, while the key and the currency test
 * just the first byte and then convert the full array.
 */
#include "crypto/TextValues.h"

#include <algorithm>
#include <span>

#include "crypto/RandomString.h"
#include "lib/FixedBytes.h"
#include "lib/Unicode.h"

namespace norvex {
namespace {

// The bytes before the first zero byte, as text.
template <size_t N>
std::string TextBeforeZero(const std::array<uint8_t, N>& data) {
  // If no byte is zero, find returns the end and the whole array is text, so a value that fills
  // the field needs no terminator.
  const auto end = std::find(data.begin(), data.end(), uint8_t{0});
  return AnsiToUtf8(std::span<const uint8_t>(data.begin(), end));
}

}  // namespace

TUserRandomKey TUserRandomKey::FromString(std::string_view text) {
  TUserRandomKey key;
  StrToFixedBytes(text, key.Data.data(), key.Data.size());
  return key;
}

std::string TUserRandomKey::ToString() const {
  if (Data[0] == 0) return {};
  return AnsiToUtf8(Data);
}

TIdentity TIdentity::FromString(std::string_view text) {
  TIdentity identity;
  StrToFixedBytes(text, identity.Data.data(), identity.Data.size());
  return identity;
}

std::string TIdentity::ToString() const {
  return TextBeforeZero(Data);
}

TAddress TAddress::FromString(std::string_view text) {
  TAddress address;
  StrToFixedBytes(text, address.Data.data(), address.Data.size());
  return address;
}

TAddress TAddress::GenerateNew() {
  return FromString(RandomString(32));
}

std::string TAddress::ToString() const {
  return TextBeforeZero(Data);
}

TCurrency TCurrency::FromString(std::string_view text) {
  TCurrency currency;
  StrToFixedBytes(text, currency.Data.data(), currency.Data.size());
  return currency;
}

std::string TCurrency::ToString() const {
  if (Data[0] == 0) return {};
  return FixedBytesToStr(Data.data(), Data.size());
}

}  // namespace norvex
