// Posts the NFT changes that concern a marketplace account to its address: the conditions of its
// bids, the payments of its invoices, the royalty transfers of its sales and every change of
// ownership. Four read positions per account live in the values store.
//
// The change set is built on the main thread under the ledger's monitor after every chain update;
// only the post runs on the delivery thread. The positions move only after the receiver
// confirmed ({"success":true,"status":200}); with nothing relevant they move to the chains' ends
// at once. A royalty record whose payment does not hold together is logged and skipped.
#pragma once

#include <cstdint>
#include <string>

#include "services/WebhookPost.h"

namespace norvex {

class TBlockchain;
class TQueriesCore;
class TValuesStorage;

class TNftWebhook {
 public:
  TNftWebhook(TBlockchain& Blockchain, TQueriesCore& QueriesCore, TValuesStorage& ValuesStorage,
              TWebhookSettings Settings = {});
  ~TNftWebhook();
  TNftWebhook(const TNftWebhook&) = delete;
  TNftWebhook& operator=(const TNftWebhook&) = delete;

  // Stops a post; loads the account's address and positions (a position never stored starts at
  // its chain's end).
  void SetAccount(int64_t AccountID);
  // Raises "not logged" without an account.
  void SetWebhook(const std::string& Url);
  // Builds and, when anything is relevant and no post runs, posts. Raises when the payments or
  // the account's marketplace contract is missing.
  void DoWebhook();
  // Drops the post in progress (its changes are built again by the next DoWebhook).
  void Stop();

  int64_t AccountID() const { return FAccountID; }
  const std::string& Webhook() const { return FWebhook; }
  int64_t BidsIndex() const { return FBidsIndex; }
  int64_t PaymentsIndex() const { return FPaymentsIndex; }
  int64_t TransfersIndex() const { return FTransfersIndex; }
  int64_t OwnedIndex() const { return FOwnedIndex; }
  bool Running() const { return FDelivery.Running(); }

  // The change set from the positions to the chains' ends, and the counts it was read up to.
  struct TChanges {
    std::string Body;
    bool Empty = true;
    int64_t ConditionsCount = 0, ContractsResultCount = 0, PaymentsCount = 0, OwnerCount = 0;
  };
  TChanges Build();

 private:
  void StoreIndexes(int64_t Bids, int64_t Payments, int64_t Transfers, int64_t Owned);

  TBlockchain& FBlockchain;
  TQueriesCore& FQueriesCore;
  TValuesStorage& FValuesStorage;
  TWebhookDelivery FDelivery;
  int64_t FAccountID = 0;
  std::string FWebhook;
  int64_t FBidsIndex = 1;
  int64_t FPaymentsIndex = 1;
  int64_t FTransfersIndex = 1;
  int64_t FOwnedIndex = 1;
};

}  // namespace norvex
