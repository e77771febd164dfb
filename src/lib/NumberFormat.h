// Decimal text of extended values: plain fixed-point text for requests and screens, short
// display forms, and the readers that take either "," or "." as the decimal separator.
// Nothing here reads the process locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace norvex {

struct TFormatSettings {
  char DecimalSeparator = '.';
};

// "." always: the form inside signed requests and values.
TFormatSettings InvariantFormatSettings();
// The user's settings for screens: "." until the application sets them at start-up.
TFormatSettings LocalFormatSettings();
void SetLocalFormatSettings(const TFormatSettings& settings);

// Plain decimal text without exponent: rounded at 16 significant digits and at digits + 2
// fraction digits, then cut (not rounded) at `digits` fraction digits, trailing zeros dropped.
// 1.999 -> "1.99", 1.999999 -> "2", 0.009 -> "0"; NaN and infinities give "0".
std::string FloatToStrDigits(long double value, uint8_t digits, char separator);
std::string FloatToStrDigitsLocal(long double value, uint8_t digits);
std::string FloatToStrDigitsInvariant(long double value, uint8_t digits);

// "+12.35%", "-0.50%", "0.00%" (a value that rounds to 0.00 is written as zero).
std::string FormatPercent(long double value);
// "$ 7.50", "$ -3.00".
std::string FormatDollars(long double value);

// Every "," becomes "." and the text must then be a decimal number: optional blanks around,
// optional sign, digits with an optional point, optional exponent; no thousands separators,
// no "inf" or "nan", nothing out of the extended range. Raises EConvertError otherwise.
long double ParseFloat(std::string_view text);
long double ParseFloatDef(std::string_view text, long double defaultValue);
// defaultValue for an empty text; otherwise ParseFloat (raising on bad text).
long double ParseOptionalFloat(std::string_view text, long double defaultValue);

}  // namespace norvex
