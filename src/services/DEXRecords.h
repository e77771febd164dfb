// The exchange's records as the DEX client delivers them to the application core and the screens
// show them. Date-times marked local were converted from the server's UTC by the client.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/UnixTime.h"

namespace norvex {

using TExtended = long double;

struct TDexPair {
  std::string SymbolBase;
  std::string SymbolCounter;  // prices are counted in it
  TExtended Volume = 0;
  TExtended Percent = 0;  // change over the last day, 5.5 = +5.5 %
  TExtended Min = 0;
  TExtended Max = 0;
  TExtended Ratio = 0;          // counter units per base unit
  TDateTime TimeLastTrade = 0;  // local

  friend bool operator==(const TDexPair&, const TDexPair&) = default;
};
using TDexPairs = std::vector<TDexPair>;

struct TDexCounter {
  std::string Symbol;
  int32_t Status = 0;

  friend bool operator==(const TDexCounter&, const TDexCounter&) = default;
};
using TDexCounters = std::vector<TDexCounter>;

struct TDexConfig {
  int32_t Version = 0;
  int32_t MaxOrders = 0;
  TExtended ListingPrice = 0;
  std::string ListingCurrency;

  friend bool operator==(const TDexConfig&, const TDexConfig&) = default;
};

struct TDexPairConfig {
  std::string Pair;
  TExtended Emission = 0;
  TExtended Volume = 0;
  int32_t Rate = 0;
  TExtended MinBase = 0, MinCounter = 0, MinOrder = 0;
  TExtended StepBase = 0, StepCounter = 0;
  TExtended FeeBuy = 0, FeeSell = 0;
  TDateTime DateCreate = 0;  // as sent

  friend bool operator==(const TDexPairConfig&, const TDexPairConfig&) = default;
};

// An order the user places.
struct TDexOrder {
  bool Side = false;  // true buy, false sell
  std::string Pair;
  TExtended Amount = 0;    // base token
  TExtended Price = 0;     // counter units
  TDateTime dtCreate = 0;  // kept for the screens, not sent
};

struct TDexLineBook {
  TExtended Amount = 0;
  TExtended Price = 0;

  friend bool operator==(const TDexLineBook&, const TDexLineBook&) = default;
};

struct TDexOrderBook {
  std::vector<TDexLineBook> Sell;
  std::vector<TDexLineBook> Buy;
};

// Status as the server sends it: 0 waiting, 1 partly filled, 2 completed, 3 cancelled; the
// screens set kDexOrderClosing on a row whose cancellation they asked for.
inline constexpr int32_t kDexOrderClosing = 10;

struct TDexInfoOrder {
  int32_t ID = 0;
  std::string Side;  // "b" or "s"
  std::string Pair;  // empty when the list was asked for one pair
  TExtended Amount = 0;
  TExtended Balance = 0;  // not yet filled
  TExtended Price = 0;
  TExtended PriceAvg = 0;
  int32_t Status = 0;
  TDateTime dtCreate = 0;  // local
  TDateTime dtClose = 0;   // local
  TExtended Fee = 0;
};
using TDexInfoOrders = std::vector<TDexInfoOrder>;

struct TDexTrade {
  int32_t ID = 0;
  int32_t OrderID = 0;
  std::string Side;
  TExtended Amount = 0;
  TExtended Price = 0;
  TDateTime dtCreate = 0;  // local
};
using TDexTrades = std::vector<TDexTrade>;

struct TDexCandle {
  TDateTime DateTime = 0;  // local
  TExtended Min = 0, Max = 0, Open = 0, Close = 0, Volume = 0;
  int64_t Time = 0;  // as sent
};
using TDexCandles = std::vector<TDexCandle>;

struct TDexCandleUpdate {
  std::string Pair;
  int32_t Period = 0;
  TExtended Min = 0, Max = 0, Ratio = 0, Volume = 0, Open = 0;
};

struct TDexToken {
  std::string Token;
  std::string Counter;
  int32_t Status = 0;
  TDateTime dtCreate = 0;  // as sent
};
using TDexTokens = std::vector<TDexToken>;

// Operations on a pairs array; each returns a new array and leaves the receiver unchanged. The
// sorts are not stable; Asc false reverses the whole order, tie-break included.
struct TDexPairsHelper {
  static TDexPairs Copy(const TDexPairs& pairs);
  static TDexPairs SortByAmount(const TDexPairs& pairs, bool asc);   // Volume, then SymbolBase
  static TDexPairs SortByPrice(const TDexPairs& pairs, bool asc);    // Ratio, then SymbolBase
  static TDexPairs SortByPair(const TDexPairs& pairs, bool asc);     // SymbolBase alone
  static TDexPairs SortByPercent(const TDexPairs& pairs, bool asc);  // Percent alone
};

}  // namespace norvex
