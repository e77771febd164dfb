/*
 * Converts lottery numbers between JSON, raw bytes, text and their fixed arrays, and checks and
 * compares them. The From methods for JSON and bytes refuse input of the wrong shape, but do not
 * judge the values. Range and repeats are checked by IsValid, which a caller has to ask
 * separately.
 */
#include "contracts/LotteryNumbers.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "lib/FixedBytes.h"
#include "lib/Types.h"

namespace norvex {

namespace {

// A number taken as a byte: the low 8 bits of its integer value.
uint8_t JsonByte(const nlohmann::ordered_json& Value, const char* Message) {
  return static_cast<uint8_t>(JsonInteger(Value, Message));
}

// Looks at the first Count values, which must not exceed N; this lets the Dorvita check leave out
// the symbol in the last byte. The lower bound of 1 also refuses the zeros of an unfilled ticket.
template <size_t N>
bool DistinctInRange(const std::array<uint8_t, N>& Values, size_t Count, uint8_t Max) {
  for (size_t i = 0; i < Count; ++i) {
    if (Values[i] < 1 || Values[i] > Max) return false;
    for (size_t j = 0; j < i; ++j)
      if (Values[j] == Values[i]) return false;
  }
  return true;
}

}  // namespace

int64_t JsonInteger(const nlohmann::ordered_json& Value, const std::string& Message) {
  Require(Value.is_number(), Message);
  if (!Value.is_number_float()) return Value.get<int64_t>();
  const double value = Value.get<double>();
  // The limits are -2^63 and 2^63, both exact as doubles. The upper one is excluded because the
  // largest 64-bit integer is 2^63 - 1, and a NaN fails the comparison. Without this test the cast
  // below could be undefined; within it, -2.7 becomes -2.
  Require(value >= -9223372036854775808.0 && value < 9223372036854775808.0, Message);
  return static_cast<int64_t>(value);
}

TLottoNumbers TLottoNumbers::FromJson(const nlohmann::ordered_json& Json) {
  Require(Json.is_array() && Json.size() == 6, "wrong numbers");
  TLottoNumbers numbers{};
  for (size_t i = 0; i < 6; ++i) numbers.Data[i] = JsonByte(Json[i], "wrong numbers");
  return numbers;
}

TLottoNumbers TLottoNumbers::FromBytes(std::span<const uint8_t> Bytes) {
  // The size must be settled before the copy, which would otherwise run past the six-byte array.
  Require(Bytes.size() == 6, "wrong number data");
  TLottoNumbers numbers{};
  std::copy(Bytes.begin(), Bytes.end(), numbers.Data.begin());
  return numbers;
}

nlohmann::ordered_json TLottoNumbers::ToJson() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::array();
  for (const uint8_t value : Data) json.push_back(value);
  return json;
}

std::string TLottoNumbers::ToString() const {
  std::string text = "[";
  for (size_t i = 0; i < Data.size(); ++i) {
    if (i > 0) text += ',';
    // Goes through to_string because appending the byte itself would add a character with that
    // code instead of its digits.
    text += std::to_string(Data[i]);
  }
  return text + "]";
}

bool TLottoNumbers::Contains(uint8_t Value) const {
  return std::find(Data.begin(), Data.end(), Value) != Data.end();
}

bool TLottoNumbers::IsValid() const {
  return DistinctInRange(Data, 6, 49);
}

int32_t operator*(const TLottoNumbers& Left, const TLottoNumbers& Right) {
  int32_t count = 0;
  for (size_t i = 0; i < Left.Data.size(); ++i) {
    // Searches just the places before i; finding nothing there means this is the first time the
    // number appears. So [1,1,2,3,4,5] against [1,2,9,10,11,12] gives 2, with the second 1 passed
    // over.
    const bool repeated =
        std::find(Left.Data.begin(), Left.Data.begin() + static_cast<ptrdiff_t>(i), Left.Data[i]) !=
        Left.Data.begin() + static_cast<ptrdiff_t>(i);
    if (!repeated && Right.Contains(Left.Data[i])) ++count;
  }
  return count;
}

TFreeTessaroNumbers TFreeTessaroNumbers::FromString(std::string_view Text) {
  TFreeTessaroNumbers numbers{};
  StrToFixedBytes(Text, numbers.Data.data(), numbers.Data.size());
  return numbers;
}

std::string TFreeTessaroNumbers::ToString() const {
  return FixedBytesToStr(Data.data(), Data.size());
}

TTessaroNumbers TTessaroNumbers::FromString(std::string_view Text) {
  TTessaroNumbers numbers{};
  StrToFixedBytes(Text, numbers.Data.data(), numbers.Data.size());
  return numbers;
}

std::string TTessaroNumbers::ToString() const {
  // Just trailing zeros are dropped by the conversion below, so a leading zero byte is handled
  // here and any bytes after it are ignored.
  if (Data[0] == 0) return {};
  return FixedBytesToStr(Data.data(), Data.size());
}

TDorvitaNumbers TDorvitaNumbers::FromJson(const nlohmann::ordered_json& Json) {
  Require(Json.is_array() && Json.size() == 7, "wrong win_numbers");
  TDorvitaNumbers numbers{};
  for (size_t i = 0; i < 6; ++i) numbers.Data[i] = JsonByte(Json[i], "wrong win_numbers");
  Require(Json[6].is_string(), "wrong win_numbers");
  const std::string symbol = Json[6].get<std::string>();
  // Makes sure there is a first character to take; further characters of the text are ignored.
  Require(!symbol.empty(), "wrong win_numbers");
  numbers.Data[6] = static_cast<uint8_t>(symbol[0]);
  return numbers;
}

TDorvitaNumbers TDorvitaNumbers::FromBytes(std::span<const uint8_t> Bytes) {
  Require(Bytes.size() == 7, "wrong number data");
  TDorvitaNumbers numbers{};
  std::copy(Bytes.begin(), Bytes.end(), numbers.Data.begin());
  return numbers;
}

nlohmann::ordered_json TDorvitaNumbers::ToJson() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::array();
  for (size_t i = 0; i < 6; ++i) json.push_back(Data[i]);
  // The code is wrapped in a one-character string, since FromJson demands text in the seventh
  // place; pushed as a byte it would become a number.
  json.push_back(std::string(1, static_cast<char>(Data[6])));
  return json;
}

bool TDorvitaNumbers::IsValid() const {
  // Six, not seven: the symbol is a character code such as 90 for Z, which the limit of 16 would
  // refuse, so it is looked up in the alphabet instead.
  return DistinctInRange(Data, 6, 16) &&
         kDorvitaSymbols.find(static_cast<char>(Data[6])) != std::string_view::npos;
}

}  // namespace norvex
