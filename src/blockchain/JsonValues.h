// Value forms of the JSON form of chain records: how one stored field becomes one JSON value.
//
// Everything here is total: no stored byte pattern makes a conversion throw, so one odd record
// never stops a change set half-way.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>

namespace norvex {

using TJson = nlohmann::ordered_json;

// "YYYY-MM-DDTHH:MM:SS.000Z" for years 1..9999; any other time is written as its number.
TJson JsonTime(int64_t unixTime);

// Lower-case hex, two digits per byte.
TJson JsonHex(std::span<const uint8_t> bytes);

// A float written with at most 15 significant digits (the value a 15-digit text reads back as).
TJson JsonFloat(long double value);
// An amount kept with ten decimals (percentages, prices): the integer divided by 10^10.
TJson JsonScaled(uint64_t value);
// A 32-bit float price: rounded to six decimals in extended precision, ties to even.
TJson JsonFiatPrice(float value);

// Up to the first zero unit; unpaired surrogates become U+FFFD.
TJson JsonText16(std::span<const char16_t> units);
// 8-bit code-page text (every byte maps to a character, so any bytes give valid UTF-8).
// Identities and addresses stop at the first zero byte; other fields drop trailing zeros only.
TJson JsonIdText(std::span<const uint8_t> bytes);
TJson JsonAnsiText(std::span<const uint8_t> bytes);
// All bytes, zeros included, or "" when the first byte is 0 (random keys, tickers).
TJson JsonRawAnsiText(std::span<const uint8_t> bytes);

// The parameters of a request (fields joined by U+0001) with the password of "Accounts"
// "SignInto" / "RegistrationLight" (the second field) written as "******".
std::string MaskRequestParams(std::string_view Contract, std::string_view Method,
                              std::string_view Params);

}  // namespace norvex
