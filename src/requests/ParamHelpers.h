// Parameter texts of requests: fields separated by U+0001, read with a fixed, locale-independent
// syntax. Every node parses the same texts, so what these readers accept is part of the network's
// request format.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "lib/UnixTime.h"

namespace norvex {

// U+0001 is one byte in UTF-8; there is no escaping, a field never holds it.
inline constexpr char kParamSeparator = '\x01';

// Index for MaskParams that masks nothing.
inline constexpr uint16_t kNoMask = 999;

// Cuts S at every separator, keeping empty fields (a trailing one too); the empty text has no
// fields. Count -1 takes any number; otherwise a different number raises "wrong params count".
std::vector<std::string> SplitParams(std::string_view S, int32_t Count);

// Joins with one separator between items; no items, or one empty item, give the empty text.
std::string JoinParams(std::initializer_list<std::string_view> Items);
std::string JoinParams(const std::vector<std::string>& Items);

// Strict integer syntax: leading blanks, optional sign, decimal digits or hex digits after "$",
// "x", "X", "0x" or "0X", nothing after. On rejection Value still gets the leading part that fits
// the syntax and the type (0 when no digit was read): some storage fields rely on that.
bool TryParamToInt(std::string_view S, int32_t& Value);
bool TryParamToInt64(std::string_view S, int64_t& Value);
bool TryParamToUInt64(std::string_view S, uint64_t& Value);
// An int32 text in 0..255; Value is written only on success.
bool TryParamToByte(std::string_view S, uint8_t& Value);

// Invariant float syntax: optional sign, digits with an optional "." fraction, optional exponent.
// No blanks, no thousands separators, no "," and no infinity or NaN spellings.
bool TryParamToFloat(std::string_view S, long double& Value);

// A 64-bit integer text of Unix seconds, or an ISO 8601 date-time (its offset applied).
bool TryParamToUnixTime(std::string_view S, TUnixTime& Value);

inline std::string ParamToStr(std::string_view S) {
  return std::string(S);
}

// Plain decimal with at most Digits fraction digits, "." separator, no exponent.
std::string FloatToParam(long double Value, int32_t Digits);

// Fields joined by blanks for a log line, field Index (from 0) replaced by "******".
std::string MaskParams(std::string_view Params, uint16_t Index);

}  // namespace norvex
