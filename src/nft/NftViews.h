// Builds the NFT view records from the local NFT chains for one signed-in account.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/NftViewTypes.h"
#include "blockchain/DataBlock.h"
#include "blockchain/NftChains.h"
#include "blockchain/NftItemChains.h"
#include "queries/ContractTypes.h"

namespace norvex {

class TBlockchain;
class TQueriesCore;

class TNftViewBuilder {
 public:
  TNftViewBuilder(TBlockchain& Blockchain, TQueriesCore& QueriesCore, int64_t AccountID,
                  const std::vector<int64_t>& UploadQueue, const std::string& MarketplaceBase);

  TNftCreated Created(const TDataBlock<TBlockDataNft>& Nft);
  TNftItem Item(int64_t ItemID, const TBlockDataNftItemState& State);
  TNftMarket Market(int64_t ItemID, const TBlockDataNftItemState& State);

  // One of the NFT's files still waits in the upload queue.
  bool IsUploading(const TBlockDataNft& Nft) const;
  // The item belonged to the account before its newest owner (it sold or gave it away).
  bool PreviousOwnerIs(const TBlockDataNftItemState& State, int64_t AccountID);

 private:
  std::string FileName(int64_t FileID);

  TBlockchain& FBlockchain;
  TQueriesCore& FQueriesCore;
  int64_t FAccountID;
  const std::vector<int64_t>& FUploadQueue;
  const std::string& FMarketplaceBase;
  // The marketplace contract last found, reused for consecutive entries of its dealer.
  queries::TContract FMarket;
};

}  // namespace norvex
