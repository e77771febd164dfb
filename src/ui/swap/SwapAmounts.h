// The arithmetic of a swap order: both sides of an amount from the one the user typed, for the
// selected gate. Pure functions, so the screen's edits only show what these give.
#pragma once

#include <optional>
#include <string>

#include "app/SwapTypes.h"

namespace norvex::ui::swap {

inline constexpr const char* kSwapSymbol = "VORU";
inline constexpr const char* kMainSymbol = "KOB";
inline constexpr const char* kFiatGate = "fiat";
// A sell costs this much of the main token besides the VORU sold.
inline constexpr long double kSellMainFee = 1;

bool IsFiat(const TJOVSwapGate& Gate);

// The fee of a buy on Base (the currency amount without fee): a fiat gate takes its percentage,
// at least MinFee; any other gate its fixed Fee.
long double BuyFee(const TJOVSwapGate& Gate, long double Base);

// Each side of an order; none when the gate's rate is not positive, since every formula
// divides or multiplies by it and a zero rate would offer VORU for nothing.
struct TBuyAmounts {
  long double Pay = 0;   // the currency paid, fee included
  long double Swap = 0;  // the VORU received
  long double Fee = 0;   // in the currency
};
std::optional<TBuyAmounts> BuyFromPay(const TJOVSwapGate& Gate, long double Pay);
std::optional<TBuyAmounts> BuyFromSwap(const TJOVSwapGate& Gate, long double Swap);

// The service counts a sell's Rate as VORU per currency unit.
struct TSellAmounts {
  long double Swap = 0;     // the VORU sold
  long double Receive = 0;  // the currency received, after the fee; may be negative
};
std::optional<TSellAmounts> SellFromSwap(const TJOVSwapGate& Gate, long double Swap);
std::optional<TSellAmounts> SellFromReceive(const TJOVSwapGate& Gate, long double Receive);

// The price shown for 1 VORU: the buy rate, or for a sell the currency one VORU brings (1/Rate).
// Zero when the rate is not positive.
long double ShownPrice(const TJOVSwapGate& Gate, bool Buy);

// Plain decimal text with up to ten fraction digits in the user's separator.
std::string D(long double Value);
// The dollar value of a currency amount; empty when the gate has no dollar rate.
std::string DollarText(long double Amount, long double RateUSD);
// A typed amount: "," or "." as the separator, anything else counts as 0.
long double ReadAmount(const std::string& Text);

}  // namespace norvex::ui::swap
