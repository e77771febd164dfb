/*
 * Works out the missing side of a swap order from a gate's rate and fee. Both buy conversions ask
 * BuyFee for the fee, while the sell pair uses the fixed fee alone. Nothing is stored, so calls
 * may come in any order.
 */
#include "ui/swap/SwapAmounts.h"

#include <algorithm>

#include "lib/NumberFormat.h"

namespace norvex::ui::swap {
namespace {
constexpr uint8_t kShownDigits = 10;
constexpr long double kPercent = 100;
}  // namespace

bool IsFiat(const TJOVSwapGate& Gate) {
  return Gate.CurrencyType == kFiatGate;
}

long double BuyFee(const TJOVSwapGate& Gate, long double Base) {
  if (!IsFiat(Gate)) return Gate.Fee;
  // With PercentFee 3 and MinFee 5, a base of 100 costs 5 and a base of 1000 costs 30.
  return std::max(Gate.MinFee, Gate.PercentFee * Base / kPercent);
}

std::optional<TBuyAmounts> BuyFromPay(const TJOVSwapGate& Gate, long double Pay) {
  // Written as a negated test so that a NaN rate is refused too.
  if (!(Gate.Rate > 0)) return std::nullopt;
  TBuyAmounts a;
  a.Pay = Pay;
  a.Fee = BuyFee(Gate, Pay);
  a.Swap = (Pay - a.Fee) / Gate.Rate;
  return a;
}

std::optional<TBuyAmounts> BuyFromSwap(const TJOVSwapGate& Gate, long double Swap) {
  if (!(Gate.Rate > 0)) return std::nullopt;
  TBuyAmounts a;
  a.Swap = Swap;
  const long double base = Gate.Rate * Swap;
  a.Fee = BuyFee(Gate, base);
  a.Pay = base + a.Fee;
  return a;
}

std::optional<TSellAmounts> SellFromSwap(const TJOVSwapGate& Gate, long double Swap) {
  if (!(Gate.Rate > 0)) return std::nullopt;
  return TSellAmounts{Swap, Swap / Gate.Rate - Gate.Fee};
}

// Undoes SellFromSwap: with rate 4 and fee 1, receiving 9 takes 40 VORU, and 40 / 4 - 1 is 9
// again.
std::optional<TSellAmounts> SellFromReceive(const TJOVSwapGate& Gate, long double Receive) {
  if (!(Gate.Rate > 0)) return std::nullopt;
  return TSellAmounts{(Gate.Fee + Receive) * Gate.Rate, Receive};
}

long double ShownPrice(const TJOVSwapGate& Gate, bool Buy) {
  if (!(Gate.Rate > 0)) return 0;
  return Buy ? Gate.Rate : 1 / Gate.Rate;
}

std::string D(long double Value) {
  return FloatToStrDigitsLocal(Value, kShownDigits);
}

std::string DollarText(long double Amount, long double RateUSD) {
  if (!(RateUSD > 0)) return {};
  return FormatDollars(Amount / RateUSD);
}

long double ReadAmount(const std::string& Text) {
  return ParseFloatDef(Text, 0);
}

}  // namespace norvex::ui::swap
