/*
 * Keeps an account's three NFT lists (created, owned, on the market) in step with the ledger and
 * tells the screens and the webhook client about changes. Each list has a count of the chain
 * records it was built from. Update compares these with the current chain counts, rebuilds the
 * lists whose chain grew, and queues the screen calls until the ledger's monitor is free. Changing
 * the account resets lists and counts, so the next Update builds from scratch. The single-record
 * getters read the ledger directly instead of the lists.
 */
#include "nft/NftCore.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>

#include "app/IUI.h"
#include "blockchain/Blockchain.h"
#include "blockchain/FileChains.h"
#include "blockchain/NftChains.h"
#include "blockchain/NftItemChains.h"
#include "lib/Types.h"
#include "nft/NftViews.h"
#include "queries/ChainReads.h"

namespace norvex {

namespace {

using TItemState = TBlockDataNftItemState;

// Keeps every NFT chain open for the whole of one update.
struct TNftChainsOpen {
  explicit TNftChainsOpen(TBlockchain& L)
      : Nft(L.Chain<TNftChain>().OpenDefer()),
        NftState(L.Chain<TNftStateChain>().OpenDefer()),
        Items(L.Chain<TNftItemsChain>().OpenDefer()),
        ItemsState(L.Chain<TNftItemsStateChain>().OpenDefer()),
        Owner(L.Chain<TNftOwnerChain>().OpenDefer()),
        Bids(L.Chain<TNftBidsChain>().OpenDefer()),
        Conditions(L.Chain<TNftConditionsChain>().OpenDefer()),
        Files(L.Chain<TFilesChain>().OpenDefer()) {}
  // Guards open in this declaration order and close in reverse. Callers create this object after
  // taking the ledger lock, so the chains close while the monitor is still held.
  TChainOpenGuard Nft, NftState, Items, ItemsState, Owner, Bids, Conditions, Files;
};

// The items named by the records From .. Count - 1 of an owner or condition chain.
template <class C>
void CollectItems(C& Chain, int64_t From, int64_t Count, std::vector<int64_t>& Items) {
  queries::ForEachInRange(Chain, From, Count - 1,
                          [&](const auto& Block, int64_t) { Items.push_back(Block.Data.ItemID); });
}

// Calls Visit(ItemID, State) in item order: for every item when From is 1 (a first build),
// else for the given items only.
template <class F>
void VisitItems(TNftItemsStateChain& States, bool Full, std::vector<int64_t> Items, F&& Visit) {
  // Items is taken by value because it is sorted and reduced here; with Full set it is ignored.
  const int64_t count = States.Count();
  if (Full) {
    queries::ForEachInRange(States, 1, count - 1,
                            [&](const auto& Block, int64_t Index) { Visit(Index, Block.Data); });
    return;
  }
  // An item can be both in the old list and in several new records; without this it would be
  // visited, and listed, more than once. With {7, 3, 7} and a count of 7, the ids become 3 and 7,
  // and only 3 is visited because 7 is past the last state.
  std::sort(Items.begin(), Items.end());
  Items.erase(std::unique(Items.begin(), Items.end()), Items.end());
  for (const int64_t id : Items)
    if (id > 0 && id < count) Visit(id, States.Get(id).Data);
}

}  // namespace

TNftCore::TNftCore(TBlockchain& Blockchain, TQueriesCore& QueriesCore, IUI& UI,
                   TNftSettings Settings)
    : FBlockchain(Blockchain), FQueriesCore(QueriesCore), FUI(UI) {
  // The host is expected without a scheme. An empty one leaves the base address as it was.
  if (!Settings.MarketplaceHost.empty()) FMarketplaceBase = "https://" + Settings.MarketplaceHost;
}

TNftCore::~TNftCore() = default;

void TNftCore::SetWebhookClient(std::unique_ptr<INftWebhook> Webhook) {
  FWebhook = std::move(Webhook);
  // A client set after the account was chosen still learns which account it serves.
  if (FWebhook) FWebhook->SetAccount(FAccountID);
}

void TNftCore::ResetLists() {
  // Counts restart at 1, not 0: record 0 is never read, and a count of 1 is what Update takes as
  // the sign of a first build.
  FNftChainCount = 1;
  FNftOwnerChainCount = 1;
  FNftConditionsChainCount = 1;
  FMarketOwnerChainCount = 1;
  FNftCreated.clear();
  FNftOwned.clear();
  FNftMarket.clear();
}

void TNftCore::SetAccount(int64_t AccountID) {
  FAccountID = AccountID;
  FWaitCreatedDataFileID = 0;
  ResetLists();
  if (FWebhook) FWebhook->SetAccount(AccountID);
  // With account 0 Update returns at once, so the lists are left empty and no screen is called.
  Update();
}

void TNftCore::SetWebhook(const std::string& Url) {
  Require(FAccountID != 0, "not logged");
  Require(FWebhook != nullptr, "operation not available yet: SetNftWebhook");
  FWebhook->SetWebhook(Url);
}

void TNftCore::Update() {
  if (FAccountID == 0) return;
  // The screens are told after the ledger's monitor is released, in the order of the steps.
  std::vector<std::function<void()>> calls;
  // A failing step doesn't discard the calls queued so far. They still run, then the error is
  // rethrown, which skips NftUpdated and the webhook.
  std::exception_ptr failure;
  {
    queries::TLedgerLock lock(FBlockchain.Monitor());
    try {
      TNftChainsOpen open(FBlockchain);
      auto& nfts = FBlockchain.Chain<TNftChain>();
      auto& states = FBlockchain.Chain<TNftItemsStateChain>();
      auto& owners = FBlockchain.Chain<TNftOwnerChain>();
      auto& conditions = FBlockchain.Chain<TNftConditionsChain>();
      const int64_t nftCount = nfts.Count();
      const int64_t ownerCount = owners.Count();
      const int64_t conditionCount = conditions.Count();
      // A ledger cut back below what the lists were read from: read them again from scratch.
      if (nftCount < FNftChainCount || ownerCount < FNftOwnerChainCount ||
          ownerCount < FMarketOwnerChainCount || conditionCount < FNftConditionsChainCount)
        ResetLists();
      TNftViewBuilder views(FBlockchain, FQueriesCore, FAccountID, FUploadQueue, FMarketplaceBase);
      const auto mine = [&](const TItemState& State) { return State.OwnerID == FAccountID; };

      if (nftCount > FNftChainCount) {
        // The account's NFTs never change author: the old ones, then the new records.
        TNftsCreated list;
        // A copy, since the list may reallocate as it grows.
        std::optional<TNftCreated> forged;
        const auto add = [&](const TDataBlock<TBlockDataNft>& Block) {
          list.push_back(views.Created(Block));
          if (FWaitCreatedDataFileID != 0 && Block.Data.DataFileID == FWaitCreatedDataFileID) {
            FWaitCreatedDataFileID = 0;
            forged = list.back();
          }
        };
        // Old entries are built again from the ledger, not copied. With a stored count of 5 and 8
        // records now, the old NFTs come first, then records 5, 6 and 7 are checked for the
        // author.
        for (const auto& old : FNftCreated) add(nfts.Get(old.NftID));
        queries::ForEachInRange(nfts, FNftChainCount, nftCount - 1,
                                [&](const auto& Block, int64_t) {
                                  if (Block.Data.AuthorID == FAccountID) add(Block);
                                });
        // The count moves only after the whole list is built, so an error on the way leaves these
        // records to be read again by the next Update.
        FNftChainCount = nftCount;
        FNftCreated = list;
        calls.emplace_back([this, list] { FUI.NftCreatedUpdate(list); });
        if (forged) calls.emplace_back([this, nft = *forged] { FUI.ShowNftCongratulations(nft); });
      }

      if (ownerCount > FNftOwnerChainCount) {
        const int64_t since = FNftOwnerChainCount;
        std::vector<int64_t> items;
        // Items already listed may have left the account and items in new owner records may have
        // come in, so both are candidates; the current state decides.
        for (const auto& old : FNftOwned) items.push_back(old.ItemID);
        if (since > 1) CollectItems(owners, since, ownerCount, items);
        TNftItems list;
        TNftsCreated came;
        TNftItems forged;
        VisitItems(states, since <= 1, std::move(items),
                   [&](int64_t ItemID, const TItemState& State) {
                     if (!mine(State)) return;
                     list.push_back(views.Item(ItemID, State));
                     // A first build announces no arrivals. Later, with since at 20, an item whose
                     // last owner record is 21 has just arrived, while one at 12 is merely listed.
                     if (since > 1 && State.LastOwnerBlock >= since) {
                       came.push_back(views.Created(nfts.Get(list.back().NftID)));
                       if (list.back().NftID == FWaitCreatedItem) forged.push_back(list.back());
                     }
                   });
        FNftOwnerChainCount = ownerCount;
        FNftOwned = list;
        calls.emplace_back([this, list] { FUI.NftOwnedUpdate(list); });
        for (auto& nft : came)
          calls.emplace_back([this, nft = std::move(nft)] { FUI.UpdateNftCreated(nft); });
        if (!forged.empty()) {
          // Cleared only after the visit, so that all items of the awaited NFT arriving in one
          // update are shown together.
          FWaitCreatedItem = 0;
          calls.emplace_back([this, forged] { FUI.ShowNftForgedItems(forged); });
        }
      }

      if (conditionCount > FNftConditionsChainCount) {
        const int64_t since = FNftConditionsChainCount;
        std::vector<int64_t> items;
        for (const auto& old : FNftMarket) items.push_back(old.ItemID);
        if (since > 1) {
          CollectItems(conditions, since, conditionCount, items);
          // An owner change alone can add or drop a sold item.
          CollectItems(owners, FMarketOwnerChainCount, ownerCount, items);
        }
        TNftsMarket list;
        VisitItems(states, since <= 1, std::move(items),
                   [&](int64_t ItemID, const TItemState& State) {
                     const bool owned = mine(State);
                     // Tested before the filter below, so an owned item whose condition was just
                     // removed is reported too, though it leaves the market list.
                     if (since > 1 && owned && State.LastConditionBlock >= since)
                       calls.emplace_back(
                           [this, item = views.Item(ItemID, State)] { FUI.UpdateNftItem(item); });
                     if (State.ConditionCode == CONDITION_CODE_NONE) return;
                     // An item of another owner stays listed only as a sale by this account: its
                     // condition is sold and the previous owner is the account.
                     if (!owned && !(State.ConditionCode == CONDITION_CODE_SOLD &&
                                     views.PreviousOwnerIs(State, FAccountID)))
                       return;
                     list.push_back(views.Market(ItemID, State));
                   });
        FNftConditionsChainCount = conditionCount;
        // Kept apart from FNftOwnerChainCount, which the step above moves even when no condition
        // was added. Owner records passed over in such updates are still collected here later.
        FMarketOwnerChainCount = ownerCount;
        FNftMarket = list;
        calls.emplace_back([this, list] { FUI.NftMarketUpdate(list); });
      }
    } catch (...) {
      failure = std::current_exception();
    }
  }
  // The queued calls hold their own copies of the lists, so a screen that triggers another Update
  // doesn't change what the remaining calls show.
  for (const auto& call : calls) call();
  if (failure) std::rethrow_exception(failure);
  FUI.NftUpdated();
  if (FWebhook) FWebhook->DoWebhook();
}

TNftCreated TNftCore::GetNftCreated(int64_t NftID) {
  // The lock comes before the chain guards, so it is released after them.
  queries::TLedgerLock lock(FBlockchain.Monitor());
  TNftChainsOpen open(FBlockchain);
  TNftViewBuilder views(FBlockchain, FQueriesCore, FAccountID, FUploadQueue, FMarketplaceBase);
  return views.Created(FBlockchain.Chain<TNftChain>().Get(NftID));
}

TNftItem TNftCore::GetNftItem(int64_t ItemID) {
  queries::TLedgerLock lock(FBlockchain.Monitor());
  TNftChainsOpen open(FBlockchain);
  TNftViewBuilder views(FBlockchain, FQueriesCore, FAccountID, FUploadQueue, FMarketplaceBase);
  return views.Item(ItemID, FBlockchain.Chain<TNftItemsStateChain>().Get(ItemID).Data);
}

void TNftCore::DoChangeUploadFiles(const std::vector<int64_t>& Queue) {
  // Later views are built with this queue; the views already in the lists keep their uploading
  // mark.
  FUploadQueue = Queue;
  const auto queued = [&](int64_t File) {
    // File 0 stands for no file and never counts as queued.
    return File != 0 && std::find(Queue.begin(), Queue.end(), File) != Queue.end();
  };
  std::vector<int64_t> uploaded;
  const auto check = [&](const auto& View) {
    // An NFT is done when a view marked as uploading has none of its three files queued. With
    // files 3, 4 and 0, a queue of {4} keeps it waiting and an empty queue reports it.
    if (!View.IsUploading || queued(View.DataFileID) || queued(View.PromoFileID) ||
        queued(View.CoverFileID))
      return;
    // One NFT can appear through several owned items and again among the created ones, but is
    // reported once.
    if (std::find(uploaded.begin(), uploaded.end(), View.NftID) == uploaded.end())
      uploaded.push_back(View.NftID);
  };
  for (const auto& item : FNftOwned) check(item);
  for (const auto& nft : FNftCreated) check(nft);
  // Reported after both loops, so a screen that causes an Update can't replace a list while it is
  // being walked.
  for (const int64_t nftID : uploaded) FUI.NftUploaded(nftID);
}

}  // namespace norvex
