/*
 * Works on numbers in their typed decimal form, with a comma or a dot as separator. The small
 * helpers find the separator, count fraction digits and tidy a result, and the public functions
 * build on them. Products are computed in floating point and then cut to the digits the two
 * factors can produce, while FitAmountToTotal turns its texts into scaled integers and stays
 * exact.
 */
#include "ui/dex/trading/OrderTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "lib/NumberFormat.h"
#include "ui/dex/trading/AmountTexts.h"

namespace norvex::ui {

namespace {

// A comma wins over a dot wherever the two stand, so "1.234,5" splits at the comma.
size_t OrderTextSeparator(std::string_view T) {
  const size_t comma = T.find(',');
  return comma != std::string_view::npos ? comma : T.find('.');
}

int OrderTextFraction(std::string_view T) {
  const size_t sep = OrderTextSeparator(T);
  return sep == std::string_view::npos ? 0 : static_cast<int>(T.size() - sep - 1);
}

std::string TidyOrderText(std::string T) {
  if (T.empty()) return T;
  if (T.front() == '.' || T.front() == ',') T.insert(T.begin(), '0');
  // Without a separator the trailing zeros belong to the whole number, and "100" must not become
  // "1". With one, the loop below stops at the separator at the latest.
  if (OrderTextSeparator(T) == std::string::npos) return T;
  while (T.back() == '0') T.pop_back();
  if (T.back() == '.' || T.back() == ',') T.pop_back();
  return T;
}

// Digits of a plain decimal text as an integer scaled by 10^Decimals; false when it is not one.
bool ScaledOrderInteger(std::string_view T, int Decimals, uint64_t& Value) {
  // "1.25" at three decimals reads as 125 and is padded to 1250. An empty text passes as 0. A
  // second separator or more fraction digits than Decimals is refused.
  Value = 0;
  int digits = 0, fraction = -1;
  for (char ch : T) {
    if (ch == '.' || ch == ',') {
      if (fraction >= 0) return false;
      fraction = 0;
      continue;
    }
    if (ch < '0' || ch > '9') return false;
    if (fraction >= 0 && ++fraction > Decimals) return false;
    // Eighteen digits, leading zeros and padding included, keep Value below 10^18 and so within 64
    // bits.
    if (++digits > 18) return false;
    Value = Value * 10 + static_cast<uint64_t>(ch - '0');
  }
  for (int i = std::max(fraction, 0); i < Decimals; ++i) {
    if (++digits > 18) return false;
    Value *= 10;
  }
  return true;
}

}  // namespace

bool HasStepPrecision(std::string_view T, long double Step) {
  return OrderTextSeparator(T) == std::string_view::npos ||
         OrderTextFraction(T) <= StepDecimals(Step);
}

std::string RoundTextToStep(std::string_view T, bool RoundUp, long double Step) {
  return TidyOrderText(StepRound(T, RoundUp, Step));
}

std::string MultiplyAmountTexts(std::string_view A, std::string_view B, long double Step) {
  const long double x = ParseFloatDef(A, 0) * ParseFloatDef(B, 0);
  std::string Y = FloatToStrDigitsLocal(x, 10);
  // The product cannot have more fraction digits than both factors together: 1.5 times 0.25 is
  // 0.375, with 1 + 2 digits. One whole digit and the separator make keep 5; what follows is
  // noise.
  const int fa = OrderTextFraction(A), fb = OrderTextFraction(B);
  const int n = x < 1 ? 1 : static_cast<int>(FloatToStrDigitsLocal(std::trunc(x), 0).size());
  const size_t keep = static_cast<size_t>(n + 1 + fa + fb);
  if (OrderTextSeparator(Y) != std::string::npos && Y.size() > keep) {
    const char cut = Y[keep];
    if (cut >= '0' && cut <= '4') {
      Y.resize(keep);
    } else if (cut >= '5' && cut <= '9') {
      const int L = static_cast<int>(Y.size());
      // Adds one unit of the last but one decimal so that a run of 9s carries. For "0.3749999999"
      // L is 12 and n is 1, so 10^-9 is added and 0.3750000009 goes into the rounding.
      Y = RoundTextToStep(FloatToStrDigitsLocal(x + std::pow(10.0L, n - L + 2), 10), true, Step)
              .substr(0, keep);
    }
  }
  return TidyOrderText(std::move(Y));
}

std::string FitAmountToTotal(std::string_view Price, std::string_view Amount, long double GridStep,
                             long double CounterStep) {
  const int dp = OrderTextFraction(Price);
  const int da = std::max(0, StepDecimals(GridStep));
  const int dc = std::max(0, StepDecimals(CounterStep));
  uint64_t price = 0, amount = 0;
  if (!ScaledOrderInteger(Price, dp, price) || !ScaledOrderInteger(Amount, da, amount)) return {};
  // The grid unit in amount units (0.05 at two decimals is 5); at least one.
  uint64_t unit = static_cast<uint64_t>(std::llround(GridStep * std::pow(10.0L, da)));
  if (unit == 0) unit = 1;
  // price·amount carries dp + da decimals; the total may keep dc of them, so price·amount must
  // be a multiple of 10^e, e = dp + da − dc. The amount must then be a multiple of unit times the
  // twos and fives of 10^e that price·unit lacks.
  const int e = std::max(0, dp + da - dc);
  // Counts how often f divides v. Zero is divisible without end, so it gets a count large enough
  // to leave no factor lacking.
  auto factors = [](uint64_t v, uint64_t f) {
    int n = 0;
    for (; v != 0 && v % f == 0; v /= f) ++n;
    return v == 0 ? 1 << 20 : n;
  };
  // Price 1.25, amount 3.7, grid 0.1 and counter step 0.01 give e = 1. 125 holds no 2 but three
  // 5s, so one 2 is lacking, the step is 2 and 37 becomes 36: 3.6, with a total of 4.5.
  const int twos = std::max(0, e - factors(price, 2) - factors(unit, 2));
  const int fives = std::max(0, e - factors(price, 5) - factors(unit, 5));
  uint64_t step = unit;
  // Stopping once step passes amount gives 0 below and keeps the product from growing without
  // bound.
  for (int i = 0; i < twos + fives && step <= amount; ++i) step *= i < twos ? 2 : 5;
  const uint64_t fitted = step > amount ? 0 : amount / step * step;
  std::string text = std::to_string(fitted);
  if (da > 0) {
    // Pads so that a digit stands before the separator: 5 at two decimals becomes "005", then
    // 0.05.
    if (text.size() <= static_cast<size_t>(da)) text.insert(0, da + 1 - text.size(), '0');
    text.insert(text.size() - da, 1, LocalFormatSettings().DecimalSeparator);
  }
  return TidyOrderText(std::move(text));
}

// Value picks the form and Text supplies the digits, so both must stand for the same amount.
std::string ShortBalanceText(long double Value, std::string_view Text) {
  if (Value >= 1000) return ShortVolumeText(Value, Text);
  if (Value >= 1) return std::string(Text.substr(0, 10));
  return std::string(Text);
}

}  // namespace norvex::ui
