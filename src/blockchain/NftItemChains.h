// NFT items: every minted item, every change of owner and condition, every bid, and a local
// state record per item pointing at its newest owner and condition records.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blockchain/DataChain.h"
#include "blockchain/DynamicChain.h"
#include "blockchain/NftTypes.h"
#include "crypto/FixedStrings.h"
#include "crypto/TextValues.h"
#include "lib/Amount.h"
#include "lib/Types.h"
#include "lib/UnixTime.h"

namespace norvex {

struct TBlockDataNftItem {
  int64_t NftID;
  uint64_t ItemNumber;  // from 1, without gaps, up to the NFT's TotalSupply
  TAnsiString<150> PairsData;
  uint8_t Gap[2];
  int64_t ContentID;  // always 0
  int64_t Reserved;
  int64_t FromBlock;  // the NFT's previous item; 0 for its first
};
static_assert(offsetof(TBlockDataNftItem, ItemNumber) == 8);
static_assert(offsetof(TBlockDataNftItem, PairsData) == 16);
static_assert(offsetof(TBlockDataNftItem, Gap) == 166);
static_assert(offsetof(TBlockDataNftItem, ContentID) == 168);
static_assert(offsetof(TBlockDataNftItem, Reserved) == 176);
static_assert(offsetof(TBlockDataNftItem, FromBlock) == 184);
static_assert(sizeof(TBlockDataNftItem) == 192);

struct TBlockDataNftOwner {
  int64_t ItemID;
  int64_t OwnerID;  // 0: burnt
  int64_t Reserved;
  int64_t FromBlock;  // the item's previous owner record; 0 for its first
};
static_assert(offsetof(TBlockDataNftOwner, OwnerID) == 8);
static_assert(offsetof(TBlockDataNftOwner, Reserved) == 16);
static_assert(offsetof(TBlockDataNftOwner, FromBlock) == 24);
static_assert(sizeof(TBlockDataNftOwner) == 32);

struct TBlockDataNftBid {
  int64_t ItemID;
  int64_t DealerID;
  uint64_t BidNumber;  // the dealer's own number, used once
  TCurrency Symbol;
  uint8_t Gap1[2];
  TAmount MinPrice;     // x 10^10
  TAmount DealerBonus;  // percent x 10^10
  TUnixTime AuctionStart;
  TAnsiString<10> AuctionPeriod;
  TAnsiString<101> Ref;
  uint8_t Gap2[1];
  int64_t Reserved;
};
static_assert(offsetof(TBlockDataNftBid, DealerID) == 8);
static_assert(offsetof(TBlockDataNftBid, BidNumber) == 16);
static_assert(offsetof(TBlockDataNftBid, Symbol) == 24);
static_assert(offsetof(TBlockDataNftBid, Gap1) == 30);
static_assert(offsetof(TBlockDataNftBid, MinPrice) == 32);
static_assert(offsetof(TBlockDataNftBid, DealerBonus) == 40);
static_assert(offsetof(TBlockDataNftBid, AuctionStart) == 48);
static_assert(offsetof(TBlockDataNftBid, AuctionPeriod) == 56);
static_assert(offsetof(TBlockDataNftBid, Ref) == 66);
static_assert(offsetof(TBlockDataNftBid, Gap2) == 167);
static_assert(offsetof(TBlockDataNftBid, Reserved) == 168);
static_assert(sizeof(TBlockDataNftBid) == 176);

struct TBlockDataNftCondition {
  int64_t ItemID;
  int64_t BidID;  // 0 for CONDITION_CODE_NONE and CONDITION_CODE_AVAILABLE
  uint8_t Code;   // a TNftCondition
  uint8_t Gap[7];
  int64_t FromBlock;  // the item's previous condition record; 0 for its first
  int64_t Reserved;
};
static_assert(offsetof(TBlockDataNftCondition, BidID) == 8);
static_assert(offsetof(TBlockDataNftCondition, Code) == 16);
static_assert(offsetof(TBlockDataNftCondition, Gap) == 17);
static_assert(offsetof(TBlockDataNftCondition, FromBlock) == 24);
static_assert(offsetof(TBlockDataNftCondition, Reserved) == 32);
static_assert(sizeof(TBlockDataNftCondition) == 40);

struct TBlockDataNftItemState {
  int64_t LastOwnerBlock;
  int64_t LastConditionBlock;
  int64_t OwnerID;        // of LastOwnerBlock; 0 once burnt
  uint8_t ConditionCode;  // of LastConditionBlock
  uint8_t Gap[7];
  int64_t Reserved;
};
static_assert(offsetof(TBlockDataNftItemState, LastConditionBlock) == 8);
static_assert(offsetof(TBlockDataNftItemState, OwnerID) == 16);
static_assert(offsetof(TBlockDataNftItemState, ConditionCode) == 24);
static_assert(offsetof(TBlockDataNftItemState, Gap) == 25);
static_assert(offsetof(TBlockDataNftItemState, Reserved) == 32);
static_assert(sizeof(TBlockDataNftItemState) == 40);

static_assert(offsetof(TDataBlock<TBlockDataNftItem>, TimeEvent) == 240);
static_assert(sizeof(TDataBlock<TBlockDataNftItem>) == 248);
static_assert(offsetof(TDataBlock<TBlockDataNftCondition>, TimeEvent) == 88);
static_assert(sizeof(TDataBlock<TBlockDataNftCondition>) == 96);
static_assert(offsetof(TDataBlock<TBlockDataNftOwner>, TimeEvent) == 80);
static_assert(sizeof(TDataBlock<TBlockDataNftOwner>) == 88);
static_assert(offsetof(TDataBlock<TBlockDataNftBid>, Data) == 48);
static_assert(offsetof(TDataBlock<TBlockDataNftBid>, TimeEvent) == 224);
static_assert(sizeof(TDataBlock<TBlockDataNftBid>) == 232);
static_assert(offsetof(TDynamicBlock<TBlockDataNftItemState>, Data) == 16);
static_assert(sizeof(TDynamicBlock<TBlockDataNftItemState>) == 56);

// Compiled once, each in its file of instances/ (named after the chain).
extern template class TBaseChain<TDataBlock<TBlockDataNftItem>>;
extern template class TDataChain<TBlockDataNftItem>;
extern template class TBaseChain<TDataBlock<TBlockDataNftCondition>>;
extern template class TDataChain<TBlockDataNftCondition>;
extern template class TBaseChain<TDataBlock<TBlockDataNftOwner>>;
extern template class TDataChain<TBlockDataNftOwner>;
extern template class TBaseChain<TDataBlock<TBlockDataNftBid>>;
extern template class TDataChain<TBlockDataNftBid>;
extern template class TBaseChain<TDynamicBlock<TBlockDataNftItemState>>;
extern template class TDynamicChain<TBlockDataNftItemState>;

// "nft-items", chain ID 26.
class TNftItemsChain : public TDataChain<TBlockDataNftItem> {
 public:
  using TDataChain<TBlockDataNftItem>::TDataChain;
};

// "nft-items-conditions", chain ID 27.
class TNftConditionsChain : public TDataChain<TBlockDataNftCondition> {
 public:
  using TDataChain<TBlockDataNftCondition>::TDataChain;
};

// "nft-items-owner", chain ID 28.
class TNftOwnerChain : public TDataChain<TBlockDataNftOwner> {
 public:
  using TDataChain<TBlockDataNftOwner>::TDataChain;
};

// "nft-bids", chain ID 29.
class TNftBidsChain : public TDataChain<TBlockDataNftBid> {
 public:
  using TDataChain<TBlockDataNftBid>::TDataChain;

  // The dealer's newest bid with this number, cached bids included; record 0 is never taken.
  // "bid not found" when there is none. Bid holds the last record read.
  TBoolean TryGetByNumber(int64_t dealerID, uint64_t bidNumber, TDataBlock<TBlockDataNftBid>& bid);
};

// "nft-items-state", local; record i belongs to item i.
class TNftItemsStateChain : public TDynamicChain<TBlockDataNftItemState> {
 public:
  using TDynamicChain<TBlockDataNftItemState>::TDynamicChain;
};

}  // namespace norvex
