// The cloud exchange service's wire forms: numbers, coin codes, field splitting, error texts and
// the checks on user text that goes into a request line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace norvex {

inline constexpr uint16_t kCloudDefaultPort = 8765;
// Digits of every number in a request line.
inline constexpr uint8_t kCloudWireDigits = 10;

// Plain decimal text with "." and at most `digits` fraction digits, whatever the locale.
std::string FloatToCloudWireStr(uint8_t digits, long double value);
// The same with the user's decimal separator; for log texts only.
std::string FloatToCloudStr(uint8_t digits, long double value);
// "," reads as "."; anything else that is no number raises EConvertError.
long double StrToCloudFloat(std::string_view text);
long double StrToCloudFloatDef(std::string_view text, long double defaultValue);

// Decimal integers; the default for text that is no integer of that width.
int32_t CloudIntDef(std::string_view text, int32_t defaultValue);
int64_t CloudInt64Def(std::string_view text, int64_t defaultValue);
// Raising forms (EConvertError).
int32_t CloudInt(std::string_view text);
int64_t CloudInt64(std::string_view text);
bool IsCloudInt64(std::string_view text);

// Unix seconds <-> the desktop date-time value, both in UTC (this build keeps no local zone).
double CloudUnixToDateTime(int64_t seconds);
int64_t CloudDateTimeToUnix(double dateTime);

int CloudIndexOf(std::string_view value, const std::vector<std::string>& items);
std::string CloudMapText(std::string_view value, const std::vector<std::string>& fromItems,
                         const std::vector<std::string>& toItems, std::string_view defaultValue);
std::string SymbolToCloudPort(std::string_view symbol, std::string_view defaultValue);
std::string CloudPortToSymbol(std::string_view port, std::string_view defaultValue);
int32_t SymbolToCloudID(std::string_view symbol, int32_t defaultValue);
std::string CloudIDToSymbol(int32_t id, std::string_view defaultValue);

// The text after the count-th separator character of text; empty when it has fewer.
std::string TextAfterFields(std::string_view text, std::string_view separators, int count);
std::string JoinInt64(const std::vector<int64_t>& values, std::string_view separator);
std::string IntToStrOrDefault(int64_t value, std::string_view text);
std::string IfThenText(bool condition, std::string_view text);

// Fields of a reply's argument text. Plain: every blank splits, consecutive blanks give empty
// fields. Grouped: text between `open` and `close` is one field, brackets kept.
std::vector<std::string> SplitCloudPlain(std::string_view args);
std::vector<std::string> SplitCloudGrouped(std::string_view args, char open = '<',
                                           char close = '>');
// The field at index, empty past the end: a short line never reads beyond its fields.
const std::string& CloudField(const std::vector<std::string>& fields, std::size_t index);
// A field without its enclosing brackets (list items).
std::string CloudItem(std::string_view field);

// The service's text for an error code; empty when the code is not in the table.
std::string CloudErrorText(std::string_view code);

// User text placed in a request line: it may not break the line into other fields or lines.
// Raises ERequireException naming the field otherwise.
void RequireCloudWord(std::string_view text, std::string_view field);

// Every occurrence of secret replaced by "******"; an empty secret changes nothing.
std::string MaskCloudSecret(std::string text, std::string_view secret);

// Appends to the "cloud" log.
void CloudLog(std::string_view text) noexcept;

}  // namespace norvex
