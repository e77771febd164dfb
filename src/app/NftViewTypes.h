// The NFT views the NFT service hands to the core and the NFT screens, and the co-authors the
// forging screen collects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/UnixTime.h"
#include "queries/NftTypes.h"

namespace norvex {

struct TCoautor {
  std::string Address;      // account number or address, as typed
  long double Royalty = 0;  // percent, above 0
};
using TCoautors = std::vector<TCoautor>;

struct TNftCreated {
  int64_t NftID = 0;
  uint64_t CurrentNumber = 0;  // items made so far
  std::string Name;
  std::string Description;
  int64_t DataFileID = 0;
  std::string DataFileName;
  int64_t PromoFileID = 0;
  int64_t CoverFileID = 0;
  int64_t ImageFileID = 0;
  int64_t OpenFileID = 0;
  std::string OpenFileName;
  int64_t ShareFileID = 0;
  std::string ShareFileName;
  std::string DataURI;
  long double AuthorRoyalty = 0;
  int64_t AuthorID = 0;
  uint64_t TotalSupply = 0;
  std::string PairsKeys;
  TDateTime TimeCreated = 0;  // local
  bool IsUploading = false;
  bool CanCreateItem = false;
  bool CanShare = false;
  bool CanOpen = false;
};
using TNftsCreated = std::vector<TNftCreated>;

struct TNftItem {
  int64_t NftID = 0;
  int64_t ItemID = 0;
  uint64_t ItemNumber = 0;
  std::string Name;
  std::string Description;
  std::string Properties;
  int64_t DataFileID = 0;
  std::string DataFileName;
  int64_t DataFileSize = 0;
  int64_t PromoFileID = 0;
  int64_t CoverFileID = 0;
  int64_t ImageFileID = 0;
  int64_t OpenFileID = 0;
  std::string OpenFileName;
  int64_t ShareFileID = 0;
  std::string ShareFileName;
  std::string DataURI;
  long double AuthorRoyalty = 0;
  int64_t AuthorID = 0;
  uint64_t TotalSupply = 0;
  TDateTime TimeOwned = 0;  // local
  std::string MarketRef;
  bool IsOwned = false;
  bool IsUploading = false;
  bool CanSend = false;
  bool CanDelete = false;
  bool CanAvailable = false;
  bool CanGoToMarketplace = false;
  bool CanShare = false;
  bool CanOpen = false;
};
using TNftItems = std::vector<TNftItem>;

struct TNftMarket {
  int64_t NftID = 0;
  int64_t ItemID = 0;
  uint64_t ItemNumber = 0;
  std::string Name;
  std::string Description;
  std::string Properties;
  int64_t DataFileID = 0;
  std::string DataFileName;
  int64_t PromoFileID = 0;
  int64_t CoverFileID = 0;
  int64_t ImageFileID = 0;
  long double AuthorRoyalty = 0;
  int64_t AuthorID = 0;
  uint64_t TotalSupply = 0;
  TDateTime TimeChange = 0;  // local
  int64_t DealerID = 0;
  std::string DealerName;
  int32_t BidNumber = 0;
  std::string Symbol;
  long double MinPrice = 0;
  long double DealerBonus = 0;
  std::string AuctionPeriod;
  std::string MarketRef;
  TDateTime TimeBid = 0;  // local
  bool IsUploading = false;
  bool IsAvailabe = false;  // spelled so by the screens
  bool IsRequest = false;
  bool IsRejected = false;
  bool IsApproved = false;
  bool IsSale = false;
  bool IsSold = false;
  bool IsCancelled = false;
  bool IsOwned = false;
};
using TNftsMarket = std::vector<TNftMarket>;

// Flags of an item view from its current condition. Sending and deleting (burning) are open in
// the same conditions in which the contract lets the owner change hands.
constexpr bool NftCanSend(bool Owned, uint8_t Condition) {
  return Owned && (Condition == queries::CONDITION_CODE_NONE ||
                   Condition == queries::CONDITION_CODE_AVAILABLE ||
                   Condition == queries::CONDITION_CODE_REJECTED ||
                   Condition == queries::CONDITION_CODE_SOLD ||
                   Condition == queries::CONDITION_CODE_CANCELLED);
}
constexpr bool NftCanDelete(bool Owned, uint8_t Condition) {
  return NftCanSend(Owned, Condition);
}
constexpr bool NftCanAvailable(bool Owned, uint8_t Condition) {
  return Owned && (Condition == queries::CONDITION_CODE_NONE ||
                   Condition == queries::CONDITION_CODE_REJECTED ||
                   Condition == queries::CONDITION_CODE_CANCELLED);
}
// A marketplace is involved; whoever owns the item.
constexpr bool NftCanGoToMarketplace(uint8_t Condition) {
  return Condition != queries::CONDITION_CODE_NONE &&
         Condition != queries::CONDITION_CODE_AVAILABLE;
}

// Sets the condition flags of a market view.
inline void SetNftMarketCondition(TNftMarket& Market, uint8_t Condition) {
  Market.IsAvailabe = Condition == queries::CONDITION_CODE_AVAILABLE;
  Market.IsRequest = Condition == queries::CONDITION_CODE_REQUEST;
  Market.IsRejected = Condition == queries::CONDITION_CODE_REJECTED;
  Market.IsApproved = Condition == queries::CONDITION_CODE_APPROVED;
  Market.IsSale = Condition == queries::CONDITION_CODE_SALE;
  Market.IsSold = Condition == queries::CONDITION_CODE_SOLD;
  Market.IsCancelled = Condition == queries::CONDITION_CODE_CANCELLED;
}

}  // namespace norvex
