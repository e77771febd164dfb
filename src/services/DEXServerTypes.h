// The parameter and result records of the DEX server's messages, with their JSON forms. Floating
// fields travel as doubles, date-times (days since 1899-12-30) as JSON numbers; the writers emit
// the keys in the order of the fields. Readers raise EDEXFormatError and deliver nothing when the
// text is no object, a required member is missing, an array member is no array of objects, or a
// member has the wrong kind; optional members that are missing read as zero.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/UnixTime.h"
#include "services/DEXProtocol.h"

namespace norvex {

using TExtended = long double;

// Login of the client and of the node feed, and the node feed's account lookup.
struct TDEXServerAuthUser {
  int32_t ID = 0;
  std::string Pass;
  int32_t Version = 0;

  std::string ToString() const;  // keys "version", "id", "pass"
  static TDEXServerAuthUser FromString(std::string_view text);
};

struct TDEXServerPairStr {
  std::string Pair;

  std::string ToString() const;
  static TDEXServerPairStr FromString(std::string_view text);
};

struct TDexServerPair {
  std::string SymbolBase, SymbolCounter;
  TExtended Volume = 0, Percent = 0, Min = 0, Max = 0, Ratio = 0;
  TDateTime TimeLastTrade = 0;
};

struct TDexServerConfig {
  int32_t Version = 0;
  int32_t MaxOrders = 0;
  TExtended ListingPrice = 0;
  std::string ListingCurrency;
};

struct TDexServerCounter {
  std::string Symbol;
  int32_t Status = 0;
};

// Answer of "pair_list".
struct TDexServerPairs {
  TDexServerConfig Config;
  std::vector<TDexServerPair> Pairs;
  std::vector<TDexServerCounter> Counters;

  std::string ToString() const;
  static TDexServerPairs FromString(std::string_view text);
};

struct TDexServerOrder {
  std::string Side;  // "b" buy, "s" sell
  std::string Pair;
  TExtended Amount = 0, Price = 0;

  std::string ToString() const;
  static TDexServerOrder FromString(std::string_view text);
};

struct TDexServerInfoOrder {
  int32_t ID = 0;
  std::string Side, Pair;
  TExtended Amount = 0, Balance = 0, Price = 0, PriceAvg = 0;
  int32_t Status = 0;
  TDateTime dtCreate = 0, dtClose = 0;
  TExtended Fee = 0;
};

// Answer of "order_active" and "order_history"; Pair is empty when the list spans all pairs.
struct TDexServerInfoOrders {
  std::string Pair;
  std::vector<TDexServerInfoOrder> InfoOrders;

  std::string ToString() const;
  static TDexServerInfoOrders FromString(std::string_view text);
};

// The trade's own number travels as "n", the filled order's as "id".
struct TDexServerTrade {
  int32_t ID = 0;
  int32_t OrderID = 0;
  std::string Side;
  TExtended Amount = 0, Price = 0;
  TDateTime dtCreate = 0;
};

struct TDexServerTrades {
  std::string Pair;
  std::vector<TDexServerTrade> Trades;

  std::string ToString() const;
  static TDexServerTrades FromString(std::string_view text);
};

// A payout order of the server to the node feed, in whole token units.
struct TDexServerTransfer {
  int64_t ToAccount = 0;
  std::string Token;
  TExtended Amount = 0;

  std::string ToString() const;
  static TDexServerTransfer FromString(std::string_view text);
};

struct TDexServerOrderCancel {
  int32_t OrderID = 0;

  static std::string ToString(int32_t orderID);
  static int32_t FromString(std::string_view text);
};

struct TDEXServerTimeFrame {
  std::string Pair;
  int32_t Period = 0, ABegin = 0, AEnd = 0;

  std::string ToString() const;
  static TDEXServerTimeFrame FromString(std::string_view text);
};

struct TDexServerCandle {
  TDateTime DateTime = 0;
  TExtended Min = 0, Max = 0, Open = 0, Close = 0, Volume = 0;
  int64_t Time = 0;
};

// Answer of "candles_list": the echoed time frame travels as a JSON string holding its own JSON
// text under "candles", not as a nested object.
struct TDexServerCandles {
  TDEXServerTimeFrame DEXServerTimeFrame;
  std::vector<TDexServerCandle> DexServerCandle;

  std::string ToString() const;
  static TDexServerCandles FromString(std::string_view text);
};

struct TDexServerCandleUpdate {
  std::string Pair;
  int32_t Period = 0;
  TExtended Min = 0, Max = 0, Ratio = 0, Open = 0, Volume = 0;

  std::string ToString() const;
  static TDexServerCandleUpdate FromString(std::string_view text);
};

struct TDexServerPairConfig {
  std::string Pair;
  TExtended Emission = 0, Volume = 0;
  int32_t Rate = 0;
  TExtended MinBase = 0, MinCounter = 0, MinOrder = 0, StepBase = 0, StepCounter = 0, FeeBuy = 0,
            FeeSell = 0;
  TDateTime DateCreate = 0;

  std::string ToString() const;
  static TDexServerPairConfig FromString(std::string_view text);
};

struct TDexServerToken {
  std::string Token, Counter;
  int32_t Status = 0;
  TDateTime dtCreate = 0;
};

struct TDexServerTokens {
  std::vector<TDexServerToken> Tokens;

  std::string ToString() const;
  static TDexServerTokens FromString(std::string_view text);
};

struct TDexServerLineBook {
  TExtended Amount = 0, Price = 0;
};

struct TDexServerOrderBook {
  std::string Pair;
  std::vector<TDexServerLineBook> Buy, Sell;

  // Only the reading is used: the text of a book is empty.
  std::string ToString() const { return {}; }
  static TDexServerOrderBook FromString(std::string_view text);
};

// Token lookup between the server and the node feed.
struct TDexServerTokenInfo {
  int64_t ID = 0;
  int64_t OwnerID = 0;
  std::string Symbol;
  int64_t TotalSupply = 0;  // smallest units
  uint8_t Decimals = 0;
  TDateTime RegDate = 0;  // UTC
  int32_t CounterID = 0;

  std::string ToString() const;  // keys "i", "a", "t", "d", "s", "dt", "c"
  static TDexServerTokenInfo FromString(std::string_view text);
};

}  // namespace norvex
