// TNftCore: the signed-in account's NFT lists (forged NFTs, owned items, items a marketplace
// handles for it) read from the local NFT chains and pushed to the screens, the forge
// announcements, single NFT and item views, and the account's NFT webhook.
//
// A list is rebuilt only when its chain has grown, from the records added since the last rebuild
// and the list's own entries: a block costs what it adds and what the account holds, never a
// walk over every item of the network. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/NftViewTypes.h"
#include "nft/NftWebhookLink.h"

namespace norvex {

class IUI;
class TBlockchain;
class TQueriesCore;

struct TNftSettings {
  // The marketplace host that bids' relative references live under; empty: left relative.
  // Without a default every relative reference would reach the screens as a bare path.
  std::string MarketplaceHost = "market.norvex.network";
};

class TNftCore {
 public:
  TNftCore(TBlockchain& Blockchain, TQueriesCore& QueriesCore, IUI& UI, TNftSettings Settings = {});
  ~TNftCore();
  TNftCore(const TNftCore&) = delete;
  TNftCore& operator=(const TNftCore&) = delete;

  // The webhook the service owns from now on; until then there is none to run.
  void SetWebhookClient(std::unique_ptr<INftWebhook> Webhook);

  void SetAccount(int64_t AccountID);
  void SetWebhook(const std::string& Url);
  // A Forge request with this data file, or a ForgeItem request for this NFT, was sent.
  void SetWaitCreated(int64_t DataFileID) { FWaitCreatedDataFileID = DataFileID; }
  void SetWaitCreatedItem(int64_t NftID) { FWaitCreatedItem = NftID; }
  // The refresh after every batch of blocks.
  void Update();
  TNftCreated GetNftCreated(int64_t NftID);
  TNftItem GetNftItem(int64_t ItemID);
  // The upload client's new queue of file IDs.
  void DoChangeUploadFiles(const std::vector<int64_t>& Queue);

  int64_t AccountID() const { return FAccountID; }
  const TNftsCreated& NftCreated() const { return FNftCreated; }
  const TNftItems& NftOwned() const { return FNftOwned; }
  const TNftsMarket& NftMarket() const { return FNftMarket; }
  // "https://" and the marketplace host; empty without a host.
  const std::string& MarketplaceBase() const { return FMarketplaceBase; }

 private:
  void ResetLists();

  TBlockchain& FBlockchain;
  TQueriesCore& FQueriesCore;
  IUI& FUI;
  std::unique_ptr<INftWebhook> FWebhook;
  std::string FMarketplaceBase;
  // Chain counts at the last rebuild of each list; 1 builds it from scratch (record 0 is empty).
  int64_t FNftChainCount = 1;
  int64_t FNftOwnerChainCount = 1;
  int64_t FNftConditionsChainCount = 1;
  // Owner records change which items the market list holds, too.
  int64_t FMarketOwnerChainCount = 1;
  int64_t FAccountID = 0;
  TNftsCreated FNftCreated;
  TNftItems FNftOwned;
  TNftsMarket FNftMarket;
  int64_t FWaitCreatedDataFileID = 0;
  int64_t FWaitCreatedItem = 0;
  std::vector<int64_t> FUploadQueue;
};

}  // namespace norvex
