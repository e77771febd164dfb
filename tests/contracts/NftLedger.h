// A system ledger with an author, a seller, a buyer, a marketplace and a second marketplace, the
// USDH token, and helpers that forge NFTs and drive their items through the sale cycle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SystemLedger.h"
#include "blockchain/NftChains.h"
#include "blockchain/NftItemChains.h"
#include "requests/NftParams.h"

namespace norvex::test {

class TNftLedger : public TSystemLedger {
 public:
  explicit TNftLedger(const std::string& Network = "testnet");

  // A storage file of Size bytes owned by Owner; its ID.
  int64_t AddFile(int64_t Owner, int64_t Size = 1000);
  // Forges an NFT of Author over a fresh data file; its ID.
  int64_t Forge(uint64_t Supply = 1, long double Royalty = 5, uint8_t Flags = 0,
                const std::vector<TDataNftCoauthor>& Coauthors = {});
  TDataNftForge ForgeData(int64_t DataFileID, uint64_t Supply = 1, long double Royalty = 5);
  // The only or the newest item.
  int64_t LastItem() {
    const std::lock_guard chainsLock(Ledger.Monitor());
    return Ledger.Chain<TNftItemsChain>().GetCount() - 1;
  }

  void Nft(int64_t Sender, const std::string& Method, const std::string& Params) {
    Send(Sender, "NFT", Method, Params);
  }
  void SetCondition(int64_t Sender, int64_t Item, uint8_t State);
  void AddBid(int64_t Sender, int64_t Item, long double Bonus = 10,
              const std::string& Currency = "USDH", int64_t Number = 7);
  // AVAILABLE, bid of Dealer, APPROVED by the owner, SALE by Dealer.
  void PutOnSale(int64_t Item, long double Bonus = 10, const std::string& Currency = "USDH");

  // A "Buy" invoice of Market's contract for Payer; the payment's ID.
  int64_t Invoice(int64_t Item, int64_t Payer, long double Amount, int32_t OwnerID = 0,
                  const std::string& Currency = "USDH");

  TDynamicBlock<TBlockDataNftItemState> ItemState(int64_t Item) {
    const std::lock_guard chainsLock(Ledger.Monitor());
    return Ledger.Chain<TNftItemsStateChain>().Get(Item);
  }
  uint8_t Condition(int64_t Item) { return ItemState(Item).Data.ConditionCode; }
  // Plain account records up to Last, so that a network's fixed fee account exists.
  void FillAccountsUpTo(int64_t Last);
  // Gives Account a holding of Symbol (1 unit from root), whether or not the account exists.
  void GiveHolding(int64_t Account, const std::string& Symbol = "USDH");
  // Balance in whole units of a 4-decimal token.
  long double Whole(int64_t Account, const std::string& Symbol = "USDH") {
    return static_cast<long double>(Balance(Account, Symbol)) / 10000.0L;
  }

  int64_t Author = 0, Seller = 0, Buyer = 0, Dealer = 0, Dealer2 = 0;
  int64_t Market = 0, Market2 = 0;  // marketplace contracts of Dealer and Dealer2

 private:
  int FFiles = 0;
};

}  // namespace norvex::test
