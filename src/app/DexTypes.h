// The exchange's records as the DEX client fills them and the DEX screens show them. Date-times
// marked local were converted from the server's UTC; "as sent" ones were not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/UnixTime.h"

namespace norvex {

struct TDexPair {
  std::string SymbolBase;
  std::string SymbolCounter;  // prices are counted in it
  long double Volume = 0;
  long double Percent = 0;  // change over the last day; 5.5 means +5.5 %
  long double Min = 0;
  long double Max = 0;
  long double Ratio = 0;        // counter units per base unit
  TDateTime TimeLastTrade = 0;  // local
};
using TDexPairs = std::vector<TDexPair>;

struct TDexCounter {
  std::string Symbol;
  int32_t Status = 0;
};
using TDexCounters = std::vector<TDexCounter>;

struct TDexConfig {
  int32_t Version = 0;
  int32_t MaxOrders = 0;
  long double ListingPrice = 0;
  std::string ListingCurrency;
};

struct TDexPairConfig {
  std::string Pair;  // base "/" counter
  long double Emission = 0;
  long double Volume = 0;
  int32_t Rate = 0;
  long double MinBase = 0;
  long double MinCounter = 0;
  long double MinOrder = 0;
  long double StepBase = 0;
  long double StepCounter = 0;
  long double FeeBuy = 0;
  long double FeeSell = 0;
  TDateTime DateCreate = 0;  // as sent
};

struct TDexOrder {
  bool Side = false;  // true buy, false sell
  std::string Pair;
  long double Amount = 0;  // of the base token
  long double Price = 0;   // in counter units
  TDateTime dtCreate = 0;  // kept for the screens, never sent
};

struct TDexLineBook {
  long double Amount = 0;
  long double Price = 0;
};

struct TDexOrderBook {
  std::vector<TDexLineBook> Sell;
  std::vector<TDexLineBook> Buy;
};

struct TDexInfoOrder {
  int32_t ID = 0;
  std::string Side;  // "b" or "s"
  std::string Pair;  // empty when the list was asked for one pair
  long double Amount = 0;
  long double Balance = 0;  // not yet filled
  long double Price = 0;
  long double PriceAvg = 0;
  int32_t Status = 0;      // 0 waiting, 1 partly filled, 2 completed, 3 cancelled, 10 closing
  TDateTime dtCreate = 0;  // local
  TDateTime dtClose = 0;   // local
  long double Fee = 0;
};
using TDexInfoOrders = std::vector<TDexInfoOrder>;

struct TDexTrade {
  int32_t ID = 0;
  int32_t OrderID = 0;
  std::string Side;  // "b" or "s"
  long double Amount = 0;
  long double Price = 0;
  TDateTime dtCreate = 0;  // local
};
using TDexTrades = std::vector<TDexTrade>;

struct TDexCandle {
  TDateTime DateTime = 0;  // local start of the candle
  long double Min = 0;
  long double Max = 0;
  long double Open = 0;
  long double Close = 0;
  long double Volume = 0;
  int64_t Time = 0;  // the server's time stamp, as sent
};
using TDexCandles = std::vector<TDexCandle>;

struct TDexCandleUpdate {
  std::string Pair;
  int32_t Period = 0;
  long double Min = 0;
  long double Max = 0;
  long double Ratio = 0;  // current price
  long double Volume = 0;
  long double Open = 0;
};

struct TDexToken {
  std::string Token;
  std::string Counter;
  int32_t Status = 0;
  TDateTime dtCreate = 0;  // as sent
};
using TDexTokens = std::vector<TDexToken>;

}  // namespace norvex
