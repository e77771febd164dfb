// TAmount: an amount of a token in its smallest unit; a token with d decimals stores the value v
// as v x 10^d. All balance arithmetic goes through SafeAdd / SafeSub, so an overflow or an
// overdraft is a rejected request, never a wrapped number.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "lib/NumberFormat.h"
#include "lib/Types.h"

namespace norvex {

using TAmount = uint64_t;

inline constexpr TAmount kAmountMaxValue = std::numeric_limits<uint64_t>::max();

// Raise ERequireException "amount overflow" on overflow / when amount > self.
TAmount SafeAdd(TAmount self, TAmount amount);
TAmount SafeSub(TAmount self, TAmount amount);

// self = amount x 10^decimals by FloatToScaledUInt64; "amount overflow" when the product in
// extended precision is not <= 2^64 - 1 (NaN included); "%g is negative value" (a plain
// Exception) for a negative amount.
void SafeSet(TAmount& self, long double amount, uint8_t decimals);

// self / 10^decimals in extended precision.
long double SafeGet(TAmount self, uint8_t decimals);

// Exact decimal text, no rounding, no thousands separator, trailing fraction zeros dropped:
// 123456 with 2 decimals -> "1234.56", 5 -> "0.05", 1500 -> "15".
std::string AmountToString(TAmount self, uint8_t decimals,
                           const TFormatSettings& settings = InvariantFormatSettings());

// The largest multiple of 10^decimals not above kAmountMaxValue (0 once 10^decimals exceeds it).
TAmount MaxIntValue(uint8_t decimals);

// Rounds at decimals + 1 fraction digits (and 18 significant digits), then truncates at
// `decimals`: 0.9994 -> 99, 0.9996 -> 100, 1.005 -> 100 with 2 decimals. The only user is
// SafeSet, which checks the range first.
uint64_t FloatToScaledUInt64(uint8_t decimals, long double value);

// 10^decimals in extended precision, by repeated multiplication (exact up to 10^27).
long double Pow10Extended(uint8_t decimals);

}  // namespace norvex
