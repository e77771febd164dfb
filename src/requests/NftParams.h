// Parameter records of the NFT contract ("NFT").
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/UnixTime.h"

namespace norvex {

// Co-author lists travel as one field whose parts are separated by U+0002.
inline constexpr char kCoauthorSeparator = '\x02';

struct TDataNftCoauthor {
  int64_t AccountID = 0;
  long double Royalty = 0;
};

struct TDataNftCoauthors {
  std::vector<TDataNftCoauthor> Coauthors;

  // Pairs the lists by position; lists of different length raise "wrong coauthors parameters".
  void Init(std::span<const int64_t> AccountIDs, std::span<const long double> Royalties);

  // id, U+0002, royalty (10 digits), U+0002, id, ...; an empty list is the empty text.
  std::string ToParam() const;
  // An odd last part is ignored.
  static TDataNftCoauthors FromParam(std::string_view Text);
};

// "Forge": a new NFT, 10 to 12 fields (fields 11 and 12 count only when both are there).
struct TDataNftForge {
  std::string Name;
  std::string Description;
  std::string DataURI;
  long double AuthorRoyalty = 0;
  TDataNftCoauthors Coauthors;
  int64_t DataFileID = 0;
  int64_t PromoFileID = 0;
  int64_t CoverFileID = 0;
  std::string UnlockContent;
  uint64_t TotalSupply = 0;
  std::string PairsKeys;
  uint8_t Flags = 0;
};

// "ForgeItem", 4 fields.
struct TDataNftForgeItem {
  int64_t NftID = 0;
  uint64_t Amount = 0;
  std::string Pairs;
  std::string Content;
};

// "Burn", 1 field.
struct TDataNftBurn {
  int64_t ItemID = 0;
};

// "Transfer", 2 fields.
struct TDataNftTransfer {
  int64_t ItemID = 0;
  int64_t ToAccountID = 0;
};

// "AddBid": an offer or auction of an item, 8 fields.
struct TDataNftBid {
  int64_t ItemID = 0;
  int64_t Number = 0;
  std::string Currency;
  long double PriceMin = 0;
  long double Bonus = 0;
  TUnixTime AuctionStart{};
  std::string AuctionPeriod;
  std::string Ref;
};

// "SetCondition", 2 fields.
struct TDataNftState {
  int64_t ItemID = 0;
  uint8_t State = 0;
};

// "Buy", 8 fields; the item number is 32-bit here.
struct TDataNftBuy {
  std::string Identity;
  int32_t ContractID = 0;
  int32_t Invoice = 0;
  int32_t ItemID = 0;
  int32_t ToClientID = 0;
  int32_t OwnerID = 0;
  std::string Currency;
  long double Amount = 0;
};

// "CreatePayment", 7 fields: "Buy" without OwnerID.
struct TDataNftPayment {
  std::string Identity;
  int32_t ContractID = 0;
  int32_t Invoice = 0;
  int32_t ItemID = 0;
  int32_t ToClientID = 0;
  std::string Currency;
  long double Amount = 0;
};

TDataNftForge ParamsToDataNftForge(std::string_view Params);
TDataNftForgeItem ParamsToDataNftForgeItem(std::string_view Params);
TDataNftBurn ParamsToDataNftBurn(std::string_view Params);
TDataNftTransfer ParamsToDataNftTransfer(std::string_view Params);
TDataNftBid ParamsToDataNftBid(std::string_view Params);
TDataNftState ParamsToDataNftState(std::string_view Params);
TDataNftBuy ParamsToDataNftBuy(std::string_view Params);
TDataNftPayment ParamsToDataNftPayment(std::string_view Params);

std::string DataNftForgeToParams(const TDataNftForge& Data);  // always 12 fields
std::string DataNftForgeItemToParams(const TDataNftForgeItem& Data);
std::string DataNftBurnToParams(const TDataNftBurn& Data);
std::string DataNftTransferToParams(const TDataNftTransfer& Data);
std::string DataNftBidToParams(const TDataNftBid& Data);
std::string DataNftStateToParams(const TDataNftState& Data);
std::string DataNftBuyToParams(const TDataNftBuy& Data);
std::string DataNftPaymentToParams(const TDataNftPayment& Data);

}  // namespace norvex
