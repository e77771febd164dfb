// Exchange market records with one-line text forms for listings and logs, and sorting and
// grouping of offers and trades. Each operation returns a new array; the receiver is unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/UnixTime.h"

namespace norvex {

using TExtended = long double;

struct TOffer {
  int32_t Status = 0;
  int32_t ID = 0;
  int64_t AccountID = 0;
  int32_t Direction = 0;  // 1 buy, 2 sell
  std::string Symbol1, Symbol2;
  TExtended Ratio = 0;
  TExtended StrtAmount = 0;
  TExtended CrrntAmount = 0;  // still open
  TDateTime StartDate = 0, LastDate = 0, EndDate = 0;

  std::string ToString() const;
};
using TOffers = std::vector<TOffer>;

struct TPair {
  std::string Symbol1, Symbol2;
  TExtended Ratio = 0, Volume = 0;
  TDateTime LastDate = 0;
  TExtended Ratio24hAgo = 0, Percent = 0, Low = 0, High = 0;

  std::string ToString() const;
  // Both symbols equal exactly, letter case included.
  bool IsPair(const std::string& symbol1, const std::string& symbol2) const {
    return Symbol1 == symbol1 && Symbol2 == symbol2;
  }
  friend bool operator==(const TPair& a, const TPair& b) { return a.IsPair(b.Symbol1, b.Symbol2); }
};
using TPairs = std::vector<TPair>;

struct TDataCandle {
  TDateTime DateTime = 0;
  TExtended Min = 0, Max = 0, Open = 0, Close = 0, Volume = 0;
  int64_t Time = 0;

  std::string ToString() const;
};
using TDataCandles = std::vector<TDataCandle>;

struct TDataTrade {
  TExtended Ratio = 0, Volume = 0;
  TDateTime Date = 0;
  int32_t Direction = 0;

  std::string ToString() const;
};
using TDataTrades = std::vector<TDataTrade>;

struct TOffersHelper {
  static TOffers Copy(const TOffers& offers);
  // Symbol1 (ordinal), Symbol2 (ignoring a-z case), sells before buys, higher ratio first, then
  // buys oldest first and sells newest first.
  static TOffers Sort(const TOffers& offers);
  static TOffers SortByStartDate(const TOffers& offers, bool asc);
  static TOffers SortByLastDate(const TOffers& offers, bool asc);
  // A zero ratio always sorts as ascending, so with Asc false zero ratios stay in front.
  static TOffers SortByRatio(const TOffers& offers, bool asc);
  // Merges neighbours of exactly equal ratio, adding their amounts: sort by ratio first.
  static TOffers GroupByRatio(const TOffers& offers);
};

struct TDataTradesHelper {
  static TDataTrades Copy(const TDataTrades& trades);
  static TDataTrades SortByDate(const TDataTrades& trades, bool asc);
};

// "0.00######": at least two, at most eight decimals.
std::string FormatMarketFloat(TExtended value);
// "+0.0#%;-0.0#%": the value itself, not multiplied by 100.
std::string FormatMarketPercent(TExtended value);
// Short date, a blank and the long time; the time is left out at exactly midnight.
std::string FormatMarketDate(TDateTime value);

}  // namespace norvex
