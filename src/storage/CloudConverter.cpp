/*
 * Keeps the latest ratio and commission per coin and turns one entered amount into a token amount,
 * a coin amount and a total. SetCloudRatio and SetCommission call Update when the value concerns
 * the selected CryptoSymbol; a change to the public fields or by SwitchDirection shows only after
 * the owner calls Update.
 */
#include "storage/CloudConverter.h"

#include <cmath>

namespace norvex {

namespace {

// The service's margin on coins without a wrapped twin.
constexpr long double kMargin = 1.02L;

bool IsZero(long double value) {
  return std::fabs(value) <= 1e-16L;
}

long double Stored(const std::map<std::string, long double>& values, const std::string& key) {
  const auto it = values.find(key);
  return it == values.end() ? 0 : it->second;
}

}  // namespace

void TConverter::SwitchDirection() {
  Direction = Direction == TDirection::Forging ? TDirection::Refund : TDirection::Forging;
}

void TConverter::Update() {
  if (TokenSymbol == "H" + CryptoSymbol) {
    CryptoRatio = 1;
    TokenRatio = 1;
  } else {
    CryptoRatio = Stored(RatioValues, CryptoSymbol);
    // A CryptoRatio of 0.5 gives 1 / 0.5 * 1.02 = 2.04 coins per token, so 20.4 coins entered for
    // Forging make 10 tokens. A missing ratio stays 0, and the amounts are zeroed below.
    TokenRatio = (CryptoRatio == 0 ? 0 : 1 / CryptoRatio) * kMargin;
  }
  Commission = Stored(CommissionValues, CryptoSymbol);
  if (IsZero(EnterAmount) || IsZero(TokenRatio)) {
    TokenAmount = CryptoAmount = CryptoTotal = 0;
    return;
  }
  if (Direction == TDirection::Forging) {
    CryptoAmount = EnterAmount;
    TokenAmount = CryptoAmount / TokenRatio;
    CryptoTotal = Commission + CryptoAmount;
  } else {
    TokenAmount = EnterAmount;
    CryptoAmount = TokenAmount * TokenRatio;
    CryptoTotal = (Commission + CryptoAmount) / TokenRatio;
  }
}

void TConverter::SetCloudRatio(const std::string& Symbol, long double Ratio) {
  RatioValues[Symbol] = Ratio;
  if (Symbol == CryptoSymbol) Update();
}

void TConverter::SetCommission(const std::string& Symbol, long double Value) {
  CommissionValues[Symbol] = Value;
  if (Symbol == CryptoSymbol) Update();
}

}  // namespace norvex
