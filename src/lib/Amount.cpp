/*
 * Does checked integer arithmetic on amounts and converts them to and from floating point and
 * text. SafeSet tests the range in extended precision, then FloatToScaledUInt64 builds the integer
 * from decimal digits, so the stored value does not come from the product itself. AmountToString
 * works on the digits of the integer and involves no floating point.
 */
#include "lib/Amount.h"

#include <array>
#include <cmath>

#include "lib/CLocale.h"
#include "lib/FloatDecimal.h"
#include "lib/Types.h"

namespace norvex {
namespace {

constexpr const char* kAmountOverflow = "amount overflow";

// The 256 entries cover each possible uint8_t, which is why Pow10Extended indexes without a bounds
// check.
const std::array<long double, 256>& Pow10Table() {
  static const std::array<long double, 256> table = [] {
    std::array<long double, 256> t{};
    t[0] = 1.0L;
    for (size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10.0L;
    return t;
  }();
  return table;
}

}  // namespace

TAmount SafeAdd(TAmount self, TAmount amount) {
  // The room left is compared because self + amount could already have wrapped: with self = max -
  // 5 and amount = 6, the left side is max - 6 and the call raises.
  Require(kAmountMaxValue - amount >= self, kAmountOverflow);
  return self + amount;
}

TAmount SafeSub(TAmount self, TAmount amount) {
  Require(self >= amount, kAmountOverflow);
  return self - amount;
}

long double Pow10Extended(uint8_t decimals) {
  return Pow10Table()[decimals];
}

uint64_t FloatToScaledUInt64(uint8_t decimals, long double value) {
  const TFloatDecimal decimal = FloatToDecimal(value, 18, decimals + 1);
  if (decimal.Negative && value != 0) {
    char text[64];
    FormatCLocale(text, sizeof text, "%.15Lg", value);
    RaiseErrorFmt("%s is negative value", text);
  }
  // Exponent counts the digits before the decimal point, so this is how many leading digits make
  // up the scaled integer. For 1.005 with 2 decimals the digits are 1005 and Exponent is 1: three
  // are read, giving 100. A count of zero or less skips the loop and returns 0.
  const int wanted = std::min(decimal.Exponent + decimals, 21);
  uint64_t n = 0;
  int read = 0;
  for (; read < wanted && static_cast<size_t>(read) < decimal.Digits.size(); ++read)
    n = n * 10 + static_cast<uint64_t>(decimal.Digits[static_cast<size_t>(read)] - '0');
  if (n == 0) return 0;
  // Never taken for a value SafeSet let through; it keeps a wrapped result out all the same.
  for (; read < wanted; ++read) Require(!__builtin_mul_overflow(n, 10u, &n), kAmountOverflow);
  return n;
}

void SafeSet(TAmount& self, long double amount, uint8_t decimals) {
  const long double product = amount * Pow10Extended(decimals);
  // A negative product passes here and is left to FloatToScaledUInt64. Since self is assigned
  // last, it keeps its old value when either step raises.
  Require(product <= static_cast<long double>(kAmountMaxValue), kAmountOverflow);
  self = FloatToScaledUInt64(decimals, amount);
}

long double SafeGet(TAmount self, uint8_t decimals) {
  return static_cast<long double>(self) / Pow10Extended(decimals);
}

std::string AmountToString(TAmount self, uint8_t decimals, const TFormatSettings& settings) {
  std::string s = std::to_string(self);
  if (self == 0 || decimals == 0) return s;
  // Zero or negative when the value is below one whole token. For 5 with 2 decimals it is -1, so
  // one zero goes between the separator and the 5: "0.05".
  const long integerDigits = static_cast<long>(s.size()) - decimals;
  std::string fraction = integerDigits > 0 ? s.substr(static_cast<size_t>(integerDigits)) : s;
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string result = integerDigits > 0 ? s.substr(0, static_cast<size_t>(integerDigits)) : "0";
  if (fraction.empty()) return result;
  result += settings.DecimalSeparator;
  if (integerDigits < 0) result.append(static_cast<size_t>(-integerDigits), '0');
  return result + fraction;
}

TAmount MaxIntValue(uint8_t decimals) {
  if (decimals >= 20) return 0;  // 10^20 > 2^64: no positive multiple fits
  uint64_t power = 1;
  for (uint8_t i = 0; i < decimals; ++i) power *= 10;
  // Integer division drops the remainder: with 2 decimals, 18446744073709551615 becomes
  // 18446744073709551600.
  return kAmountMaxValue / power * power;
}

}  // namespace norvex
