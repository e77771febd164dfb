// Decimal digits of an extended value, rounded the way the number formatters and the amount
// conversion need: at `precision` significant digits and at `decimals` fraction digits,
// whichever comes first. Every conversion runs under the C locale.
#pragma once

#include <cfloat>
#include <string>

namespace norvex {

// "Extended" is the 80-bit x87 type; amounts and their rounding depend on it.
static_assert(LDBL_MANT_DIG == 64, "long double must be the 80-bit x87 extended type");

struct TFloatDecimal {
  bool Negative = false;  // the sign bit, so -0.0 is negative too
  std::string Digits;     // no leading or trailing zeros; empty for zero
  int Exponent = 0;       // value = 0.Digits x 10^Exponent
};

// Rounds to nearest, ties to even (exact, from the binary value). When no digit lies within
// `decimals` fraction places the result has no digits; such a rounding can only set the last
// place, which neither caller keeps. A NaN or an infinity gives no digits either.
TFloatDecimal FloatToDecimal(long double value, int precision, int decimals);

}  // namespace norvex
