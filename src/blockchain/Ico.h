// The token registry: token records ("tokens"), the history of each token's fees ("tokens-fee")
// and of its price and image ("tokens-detail"), and two state chains holding, at each token's
// index, its latest fee and detail record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "blockchain/ChainLookup.h"
#include "blockchain/DataChain.h"
#include "blockchain/DynamicChain.h"
#include "crypto/FixedStrings.h"
#include "crypto/TokenCodes.h"
#include "lib/Amount.h"
#include "lib/NumberFormat.h"
#include "lib/Types.h"
#include "lib/UnixTime.h"

namespace norvex {

struct TBlockIco {
  int64_t OwnerID;
  TTokenType TokenType;  // coin: supply mined later; token: created with its supply
  uint8_t Padding1[1];
  TString<255> Name;
  TString<32> ShortName;
  TString<8> Symbol;  // longer symbols are cut to 8 code units
  TAmount TotalSupply;
  uint8_t Decimals;
  uint8_t Padding2[3];
  float Bounty;  // percent of the total supply set aside for the bounty program
  TUnixTime RegDate;
  TUnixTime StartDate;
  TUnixTime EndDate;
  float FiatPrice;
  uint8_t FiatCurrency;
  uint8_t Padding3[3];

  // Amount / 10^Decimals.
  long double ToAmountFloat(TAmount Amount) const;
  // Exact decimal text of Amount with the token's decimals.
  std::string ToStringFloat(TAmount Amount, const TFormatSettings& FormatSettings) const;
  // Amount x 10^Decimals; "amount overflow" past 2^64 - 1, "%g is negative value" below 0.
  TAmount ToAmount(long double Amount) const;
  // Trunc(TotalSupply x Bounty / 100) in extended precision: the float's binary rounding shows
  // (10^12 with Bounty 0.1f gives 10^9 + 14).
  TAmount GetHoldAmount() const;
  // At least two and at most max(Decimals, 2) fraction digits, rounded at the last one shown.
  std::string FormatAmount(long double Amount,
                           const TFormatSettings& FormatSettings = LocalFormatSettings()) const;
};
static_assert(sizeof(TBlockIco) == 648 && alignof(TBlockIco) == 8);
static_assert(offsetof(TBlockIco, TokenType) == 8 && offsetof(TBlockIco, Name) == 10 &&
              offsetof(TBlockIco, ShortName) == 520 && offsetof(TBlockIco, Symbol) == 584 &&
              offsetof(TBlockIco, TotalSupply) == 600 && offsetof(TBlockIco, Decimals) == 608 &&
              offsetof(TBlockIco, Bounty) == 612 && offsetof(TBlockIco, RegDate) == 616 &&
              offsetof(TBlockIco, StartDate) == 624 && offsetof(TBlockIco, EndDate) == 632 &&
              offsetof(TBlockIco, FiatPrice) == 640 && offsetof(TBlockIco, FiatCurrency) == 644);

struct TBlockIcoFee {
  int64_t AccountID;  // receives the token's fees
  int64_t IcoID;
  float InnerFee;  // percent
  float OuterFee;  // percent

  // Trunc(Amount x InnerFee / 100) in extended precision.
  TAmount InnerFeeAmount(TAmount Amount) const;
};
static_assert(sizeof(TBlockIcoFee) == 24 && alignof(TBlockIcoFee) == 8);
static_assert(offsetof(TBlockIcoFee, InnerFee) == 16 && offsetof(TBlockIcoFee, OuterFee) == 20);

struct TBlockStateIco {
  int64_t LastFee;  // the token's latest "tokens-fee" record, 0 when never set

  bool ValidLastFee() const { return LastFee > 0; }
};
static_assert(sizeof(TBlockStateIco) == 8);

struct TBlockIcoDetail {
  int64_t IcoID;
  TAmount Price;  // fiat price with 10 implied decimals
  uint8_t FiatCurrency;
  uint8_t Padding[7];
  int64_t ImageID;
  uint8_t Reserved[48];

  long double PriceFloat() const;
};
static_assert(sizeof(TBlockIcoDetail) == 80 && alignof(TBlockIcoDetail) == 8);
static_assert(offsetof(TBlockIcoDetail, Price) == 8 &&
              offsetof(TBlockIcoDetail, FiatCurrency) == 16 &&
              offsetof(TBlockIcoDetail, ImageID) == 24 &&
              offsetof(TBlockIcoDetail, Reserved) == 32);

struct TBlockStateIcoDetail {
  int64_t LastBlock;  // the token's latest "tokens-detail" record, 0 for none
};
static_assert(sizeof(TBlockStateIcoDetail) == 8);

static_assert(sizeof(TDataBlock<TBlockIco>) == 704 &&
              offsetof(TDataBlock<TBlockIco>, TimeEvent) == 696);
static_assert(sizeof(TDataBlock<TBlockIcoFee>) == 80 &&
              offsetof(TDataBlock<TBlockIcoFee>, TimeEvent) == 72);
static_assert(sizeof(TDataBlock<TBlockIcoDetail>) == 136 &&
              offsetof(TDataBlock<TBlockIcoDetail>, TimeEvent) == 128);
static_assert(sizeof(TDynamicBlock<TBlockStateIco>) == 24 &&
              offsetof(TDynamicBlock<TBlockStateIco>, Data) == 16);
static_assert(sizeof(TDynamicBlock<TBlockStateIcoDetail>) == 24 &&
              offsetof(TDynamicBlock<TBlockStateIcoDetail>, Data) == 16);

// The look-alike form of a symbol: "1" -> "I", "0" -> "O", "5" -> "S"; nothing else changes.
std::string NormalizeSymbol(std::string_view Symbol);

// Compiled once, each in its file of instances/ (named after the chain).
extern template class TBaseChain<TDataBlock<TBlockIco>>;
extern template class TDataChain<TBlockIco>;
extern template class TBaseChain<TDataBlock<TBlockIcoFee>>;
extern template class TDataChain<TBlockIcoFee>;
extern template class TBaseChain<TDynamicBlock<TBlockStateIco>>;
extern template class TDynamicChain<TBlockStateIco>;
extern template class TBaseChain<TDataBlock<TBlockIcoDetail>>;
extern template class TDataChain<TBlockIcoDetail>;
extern template class TBaseChain<TDynamicBlock<TBlockStateIcoDetail>>;
extern template class TDynamicChain<TBlockStateIcoDetail>;

// Lookups by symbol are answered from value indexes kept in step with the chain.
class TIcoChain : public TIndexedChain<TDataChain<TBlockIco>, TIcoChain> {
 public:
  using TIndexedChain::TIndexedChain;

  // The lowest-indexed token whose symbol equals Symbol ignoring ASCII case; the all-zero
  // record when there is none.
  TDataBlock<TBlockIco> GetBySymbol(std::string_view Symbol);
  // Block receives the result above in every case; True when its ID is not 0.
  bool GetBySymbol(std::string_view Symbol, TDataBlock<TBlockIco>& Block);
  // As GetBySymbol, comparing the look-alike forms of both symbols.
  TDataBlock<TBlockIco> GetLikeBySymbol(std::string_view Symbol);
  bool GetLikeBySymbol(std::string_view Symbol, TDataBlock<TBlockIco>& Block);

  // Only "A"-"Z", "0"-"9" and "_"; not empty; not BTC, LTC or ETH. No length limit.
  static TBoolean IsValidSymbol(std::string_view Symbol);

 private:
  friend TIndexedChain;
  void ForgetIndexed(int64_t Count) {
    FBySymbol.Forget(Count);
    FByLikeSymbol.Forget(Count);
  }

  // Keys: the stored symbol with ASCII letters upper-cased, and its look-alike form likewise.
  TChainValueIndex<std::u16string> FBySymbol;
  TChainValueIndex<std::u16string> FByLikeSymbol;
};

class TIcoFeeChain : public TDataChain<TBlockIcoFee> {
 public:
  using TDataChain::TDataChain;
};

class TStateIcoChain : public TDynamicChain<TBlockStateIco> {
 public:
  using TDynamicChain::TDynamicChain;
};

class TIcoDetailChain : public TDataChain<TBlockIcoDetail> {
 public:
  using TDataChain::TDataChain;
};

class TStateIcoDetailChain : public TDynamicChain<TBlockStateIcoDetail> {
 public:
  using TDynamicChain::TDynamicChain;
};

}  // namespace norvex
