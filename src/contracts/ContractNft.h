// TContractNft ("NFT"): forging NFTs and their items, the forging fee, transfers and burns, the
// bids of marketplaces and the sale cycle of an item; the sale itself (invoices, the purchase and
// the split of its price) is the second half of the class, in ContractNftSales.cpp. Every node
// runs the same requests, so the order of checks and writes is part of the ledger.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "blockchain/DataBlock.h"
#include "blockchain/DynamicBlock.h"
#include "blockchain/NftItemChains.h"
#include "contracts/Contract.h"
#include "contracts/ContractToken.h"
#include "requests/NftParams.h"

namespace norvex {

// Bounds of what a forge may promise away from every later sale: the author's and co-authors'
// royalties together, in percent.
inline constexpr long double kNftMaxRoyalty = 50.0L;
// Items one ForgeItem request may make.
inline constexpr uint64_t kNftMaxItemsPerRequest = 1000;

class TContractNft : public TContract {
 public:
  TContractNft(int64_t AMinerID, const TRequest& ARequest, TBlockchain& ABlockchain,
               TQueriesCore& AQueriesCore);

  void DoTransaction() override;

  void Forge(const TDataNftForge& Data);
  void ForgeItem(const TDataNftForgeItem& Data);
  void Burn(const TDataNftBurn& Data);
  void Transfer(const TDataNftTransfer& Data);
  void AddBid(const TDataNftBid& Data);
  void SetCondition(const TDataNftState& Data);
  void CreatePayment(const TDataNftPayment& Data);
  void Buy(const TDataNftBuy& Data);

  // Called back by the payment contract for a marketplace's payment linked to ConditionID.
  // Raises when the sale is no longer open.
  void CheckOpened(int64_t ConditionID);
  // Settles a paid payment; false when the payment contract is to pay the whole amount to the
  // marketplace's owner.
  bool DoPaid(int64_t AccountID, int64_t PaymentID, const std::string& Currency,
              long double AmountFloat, int64_t ConditionID);

  std::string NetworkName() const { return FNetworkName; }
  int64_t FeeAccountNFT = 0;

 private:
  using TItemState = TDynamicBlock<TBlockDataNftItemState>;

  // Appends an item of NftID with its first condition and owner records and its state.
  int64_t AddItem(int64_t NftID, uint64_t ItemNumber, const std::string& Pairs, int64_t FromBlock,
                  uint8_t Flags);
  int64_t AddCondition(int64_t ItemID, int64_t BidID, uint8_t Code, int64_t FromBlock);
  int64_t AddOwner(int64_t ItemID, int64_t OwnerID, int64_t FromBlock);
  void ChangeOwner(int64_t ItemID, int64_t NewOwnerID);
  // Item and state of a request's ItemID; "unknown item" for one that was never made.
  TItemState ReadItemState(int64_t ItemID);
  void CheckRoyalties(const TDataNftForge& Data);

  std::unique_ptr<TContractToken> FContractToken;
  std::string FNetworkName;
};

}  // namespace norvex
