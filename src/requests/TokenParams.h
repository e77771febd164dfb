// Parameter records of the token contract ("Token") and of the treasury ("DoMint", "DoBurn").
// Each parser (ParamsToDataX) raises ERequireException with the field's own message; each
// builder (DataXToParams) writes the fields in text order and never checks anything.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "crypto/TextValues.h"
#include "lib/UnixTime.h"

namespace norvex {

// "Crowdsale": a token sale, 11 fields.
struct TDataIco {
  std::string Name;
  std::string ShortName;
  std::string Symbol;
  long double TotalSupply = 0;
  uint8_t Decimals = 0;
  long double Bounty = 0;
  TUnixTime StartDate{};
  TUnixTime EndDate{};
  long double FiatPrice = 0;
  uint8_t FiatCurrency = 0;
  TAddress Address{};
};

// "CrowdsaleCategory": a token sale with an image and a payment category, 13 fields.
struct TDataIcoCategory {
  std::string Name;
  std::string ShortName;
  std::string Symbol;
  long double TotalSupply = 0;
  uint8_t Decimals = 0;
  long double Bounty = 0;
  TUnixTime StartDate{};
  TUnixTime EndDate{};
  long double FiatPrice = 0;
  uint8_t FiatCurrency = 0;
  int64_t ImageID = 0;
  TAddress Address{};
  uint8_t PayCategory = 0;

  static TDataIcoCategory FromIco(const TDataIco& Ico);
};

// "SetTokenFee", 5 fields.
struct TDataIcoFee {
  int32_t IcoID = 0;
  int32_t AccountID = 0;
  long double InnerFee = 0;
  long double OuterFee = 0;
  TAddress AccountAddress{};
};

// "SetTokenDetail", 4 fields.
struct TDataIcoDetail {
  int64_t IcoID = 0;
  long double Price = 0;
  uint8_t FiatCurrency = 0;
  int64_t ImageID = 0;
};

// "Mine", 5 fields.
struct TDataMineToken {
  int32_t IcoID = 0;
  int32_t ToTokenID = 0;
  int32_t ToClientID = 0;
  long double Amount = 0;
  TAddress ClientAddress{};
};

// "Burn", 2 fields.
struct TDataTokenBurn {
  int32_t FromTokenID = 0;
  long double Amount = 0;
};

// "Transfer", 5 fields.
struct TDataTokenTransfer {
  int32_t FromTokenID = 0;
  int32_t ToTokenID = 0;
  int32_t ToClientID = 0;
  long double Amount = 0;
  TAddress ClientAddress{};
};

// "Forging": one token exchanged for another, 6 fields.
struct TDataTokenForging {
  int32_t FromTokenID = 0;
  int32_t ToTokenID = 0;
  int32_t ToClientID = 0;
  long double Amount = 0;
  long double Commission = 0;
  TAddress ClientAddress{};
};

// "Stake", 3 or 4 fields (StakeDays is 0 when absent).
struct TDataStake {
  int32_t TokenID = 0;
  long double Amount = 0;
  int32_t DelegateAccountID = 0;
  int32_t StakeDays = 0;
};

// "Unstake", 1 field.
struct TDataUnstake {
  int32_t StakingID = 0;
};

// "Royalty": a payout to the holders of a token, 2 fields.
struct TDataRoyalty {
  int32_t TokenID = 0;
  std::string HoldersSymbol;
};

// Treasury "DoMint", 7 fields.
struct TDataTokenBuy {
  int32_t Payment = 0;
  int32_t FromTokenID = 0;
  int32_t ToTokenID = 0;
  int32_t ToClientID = 0;
  long double Amount = 0;
  long double Commission = 0;
  TAddress ClientAddress{};

  // Drops Payment.
  TDataTokenForging ToForging() const;
};

// Treasury "DoBurn", 5 fields.
struct TDataTokenSell {
  int32_t Payment = 0;
  int32_t ToClientID = 0;
  std::string TokenSymbol;
  long double Amount = 0;
  long double Commission = 0;
};

TDataIco ParamsToDataIco(std::string_view Params);
TDataIcoCategory ParamsToDataIcoCategory(std::string_view Params);
TDataIcoFee ParamsToDataIcoFee(std::string_view Params);
TDataIcoDetail ParamsToDataIcoDetail(std::string_view Params);
TDataMineToken ParamsToDataMineToken(std::string_view Params);
TDataTokenBurn ParamsToDataTokenBurn(std::string_view Params);
TDataTokenTransfer ParamsToDataTokenTransfer(std::string_view Params);
TDataTokenForging ParamsToDataTokenForging(std::string_view Params);
TDataStake ParamsToDataStake(std::string_view Params);
TDataUnstake ParamsToDataUnstake(std::string_view Params);
TDataRoyalty ParamsToDataRoyalty(std::string_view Params);
TDataTokenBuy ParamsToDataTokenBuy(std::string_view Params);
TDataTokenSell ParamsToDataTokenSell(std::string_view Params);

// TotalSupply is written with the record's own Decimals, Bounty with 4 and FiatPrice with 8
// fraction digits.
std::string DataIcoToParams(const TDataIco& Data);
std::string DataIcoCategoryToParams(const TDataIcoCategory& Data);
std::string DataIcoFeeToParams(const TDataIcoFee& Data);
std::string DataIcoDetailToParams(const TDataIcoDetail& Data);
std::string DataMineTokenToParams(const TDataMineToken& Data);
std::string DataTokenBurnToParams(const TDataTokenBurn& Data);
std::string DataTokenTransferToParams(const TDataTokenTransfer& Data);
std::string DataTokenForgingToParams(const TDataTokenForging& Data);
std::string DataStakeToParams(const TDataStake& Data);  // always 4 fields
std::string DataUnstakeToParams(const TDataUnstake& Data);
std::string DataRoyaltyToParams(const TDataRoyalty& Data);
std::string DataTokenBuyToParams(const TDataTokenBuy& Data);
std::string DataTokenSellToParams(const TDataTokenSell& Data);

}  // namespace norvex
