/*
 * Turns a request's parameter text into fields and typed values, and back into text. SplitParams
 * and MaskParams both cut with CutParams, and the JoinParams overloads put fields together again.
 * The three integer readers are one template at different widths; the byte reader narrows the
 * int32 result, and the time reader tries int64 before ISO 8601. Readers report bad input by
 * returning false, while SplitParams raises on a wrong field count.
 */
#include "requests/ParamHelpers.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <type_traits>

#include "lib/ConvertError.h"
#include "lib/NumberFormat.h"
#include "lib/Types.h"

namespace norvex {

namespace {

// A text with n separators gives n + 1 fields, so "a" followed by one separator gives two, the
// second empty.
std::vector<std::string> CutParams(std::string_view S) {
  std::vector<std::string> fields;
  if (S.empty()) return fields;
  fields.reserve(static_cast<size_t>(std::count(S.begin(), S.end(), kParamSeparator)) + 1);
  for (;;) {
    const size_t cut = S.find(kParamSeparator);
    fields.emplace_back(S.substr(0, cut));
    if (cut == std::string_view::npos) break;
    S.remove_prefix(cut + 1);
  }
  return fields;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One scanner for every integer width: the magnitude is bounded by what the sign allows, and
// scanning stops at the first character (or digit) that does not fit, keeping what was read.
template <typename T>
bool TryParamToIntegral(std::string_view S, T& Value) {
  using U = std::make_unsigned_t<T>;
  size_t i = 0;
  while (i < S.size() && S[i] == ' ') ++i;
  bool negative = false;
  if (i < S.size() && (S[i] == '+' || S[i] == '-')) {
    negative = S[i] == '-';
    ++i;
  }
  unsigned base = 10;
  // "$1F" and "x1F" both read as 31. A lone "0" fails the test for two characters below and stays
  // decimal.
  if (i < S.size() && (S[i] == '$' || S[i] == 'x' || S[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < S.size() && S[i] == '0' && (S[i + 1] == 'x' || S[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }

  // Largest magnitude the sign allows: |min| for signed negatives, 0 for unsigned negatives.
  U limit;
  if constexpr (std::is_signed_v<T>)
    limit = negative ? static_cast<U>(static_cast<U>(std::numeric_limits<T>::max()) + 1u)
                     : static_cast<U>(std::numeric_limits<T>::max());
  else
    limit = negative ? U{0} : std::numeric_limits<U>::max();

  U magnitude = 0;
  bool anyDigit = false;
  bool complete = true;
  for (; i < S.size(); ++i) {
    const int digit = base == 16 ? HexDigit(S[i]) : (S[i] >= '0' && S[i] <= '9' ? S[i] - '0' : -1);
    // The digit is compared with limit first so that limit - digit cannot wrap below zero. For
    // int32 the text 2147483648 stops at its last digit, because 214748364 > (2147483647 - 8) / 10
    // = 214748363, and leaves 214748364; after a minus sign the limit is one higher and the digit
    // fits.
    if (digit < 0 || static_cast<U>(digit) > limit ||
        magnitude > (limit - static_cast<U>(digit)) / base) {
      complete = false;
      break;
    }
    magnitude = static_cast<U>(magnitude * base + static_cast<U>(digit));
    anyDigit = true;
  }
  // Negating in the unsigned type wraps instead of overflowing, so the smallest value of T can be
  // formed.
  Value = negative ? static_cast<T>(U{0} - magnitude) : static_cast<T>(magnitude);
  return anyDigit && complete;
}

}  // namespace

std::vector<std::string> SplitParams(std::string_view S, int32_t Count) {
  std::vector<std::string> fields = CutParams(S);
  // The empty text has zero fields, so a Count of 1 refuses it.
  if (Count != -1) Require(fields.size() == static_cast<size_t>(Count), "wrong params count");
  return fields;
}

std::string JoinParams(std::initializer_list<std::string_view> Items) {
  std::string result;
  size_t size = Items.size();
  for (std::string_view item : Items) size += item.size();
  result.reserve(size);
  bool first = true;
  for (std::string_view item : Items) {
    if (!first) result += kParamSeparator;
    result += item;
    first = false;
  }
  return result;
}

std::string JoinParams(const std::vector<std::string>& Items) {
  std::string result;
  for (size_t i = 0; i < Items.size(); ++i) {
    if (i != 0) result += kParamSeparator;
    result += Items[i];
  }
  return result;
}

bool TryParamToInt(std::string_view S, int32_t& Value) {
  return TryParamToIntegral(S, Value);
}
bool TryParamToInt64(std::string_view S, int64_t& Value) {
  return TryParamToIntegral(S, Value);
}
bool TryParamToUInt64(std::string_view S, uint64_t& Value) {
  return TryParamToIntegral(S, Value);
}

bool TryParamToByte(std::string_view S, uint8_t& Value) {
  int32_t value = 0;
  // Going through int32 keeps 256 and -1 visible for the range test; a direct cast would wrap them
  // to 0 and 255.
  if (!TryParamToInt(S, value) || value < 0 || value > 255) return false;
  Value = static_cast<uint8_t>(value);
  return true;
}

bool TryParamToFloat(std::string_view S, long double& Value) {
  // Check the grammar here: from_chars alone would take "inf", "nan" and hex floats.
  size_t i = 0;
  if (i < S.size() && (S[i] == '+' || S[i] == '-')) ++i;
  const size_t mantissa = i;
  size_t digits = 0;
  while (i < S.size() && S[i] >= '0' && S[i] <= '9') ++i, ++digits;
  if (i < S.size() && S[i] == '.') {
    ++i;
    while (i < S.size() && S[i] >= '0' && S[i] <= '9') ++i, ++digits;
  }
  // Digits on either side of the point are enough: "5." and ".5" pass, "." does not.
  if (digits == 0) return false;
  if (i < S.size() && (S[i] == 'e' || S[i] == 'E')) {
    ++i;
    if (i < S.size() && (S[i] == '+' || S[i] == '-')) ++i;
    const size_t exponent = i;
    while (i < S.size() && S[i] >= '0' && S[i] <= '9') ++i;
    if (i == exponent) return false;
  }
  if (i != S.size()) return false;

  // from_chars takes no "+" and is correctly rounded, so every node reads the same value.
  long double value = 0;
  const char* first = S.data() + mantissa;
  const auto [end, ec] = std::from_chars(first, S.data() + S.size(), value);
  // A well-formed number too large for long double, such as 1e999999, fails here through ec.
  if (ec != std::errc{} || end != S.data() + S.size()) return false;
  // The sign was skipped before from_chars, so it is put back here; at least one digit was found,
  // so S[0] exists.
  Value = S[0] == '-' ? -value : value;
  return true;
}

bool TryParamToUnixTime(std::string_view S, TUnixTime& Value) {
  int64_t seconds = 0;
  // The partial result goes to a local, since 2024-01-02 leaves 2024 behind before it is tried as
  // ISO 8601.
  if (TryParamToInt64(S, seconds)) {
    Value = TUnixTime{seconds};
    return true;
  }
  try {
    Value = TUnixTime::FromIso8601(S);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

std::string FloatToParam(long double Value, int32_t Digits) {
  // Without the clamp the cast would wrap, turning 256 digits into 0.
  return FloatToStrDigits(Value, static_cast<uint8_t>(std::clamp(Digits, 0, 255)), '.');
}

std::string MaskParams(std::string_view Params, uint16_t Index) {
  std::vector<std::string> fields = CutParams(Params);
  // An Index past the last field changes nothing, and the mask has a fixed length whatever it
  // covers.
  if (Index < fields.size()) fields[Index] = "******";
  std::string result;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i != 0) result += ' ';
    result += fields[i];
  }
  return result;
}

}  // namespace norvex
