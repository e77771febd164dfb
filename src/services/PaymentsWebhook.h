// Posts the signed-in account's contract results to the addresses it registered: the system
// payments contract, named payment contracts and the games and lotteries. Each address gets a
// JSON change set of the results after the last one it confirmed.
//
// The change sets are built on the main thread under the ledger's monitor; only the posts run on
// the delivery thread. An entry's position moves (and is stored) only once its receiver answered
// 200, so a failed post is sent again by the next pass; a failing address does not hold up the
// others.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "blockchain/Contracts.h"
#include "blockchain/JsonValues.h"
#include "services/WebhookPost.h"

namespace norvex {

class TBlockchain;
class TQueriesCore;
class TValuesStorage;

enum class TWebhookKind { Payments, PaymentContract, Game };

struct TWebhook {
  std::string Name;
  std::string Webhook;
  std::string Contract;
  int64_t LastIndex = 0;  // the last contract result sent or skipped
  std::string Changes;    // the last change set built
  TWebhookKind Kind = TWebhookKind::Payments;
  // Results up to here hold nothing for this entry (memory only: saves rescanning them).
  int64_t ScannedTo = 0;
};
using TWebhooks = std::vector<TWebhook>;

// The array name of a contract's change set.
std::string WebhookArrayName(const std::string& ContractURI);
// The object of one contract result in the change set of ContractURI.
TJson PaymentsWebhookObject(const std::string& ContractURI,
                            const TDataBlock<TBlockContractResult>& Result);

class TPaymentsWebhook {
 public:
  TPaymentsWebhook(TBlockchain& Blockchain, TQueriesCore& QueriesCore,
                   TValuesStorage& ValuesStorage, TWebhookSettings Settings = {});
  ~TPaymentsWebhook();

  void SetAccount(int64_t AccountID);
  void SetWebhook(const std::string& Url, const std::string& PayName);
  void SetGameWebhook(const std::string& Url, const std::string& GameURI, const std::string& Game);
  // Starts a pass when an account is set and none runs.
  void DoWebhook();

  int64_t AccountID() const { return FAccountID; }
  const TWebhooks& Webhooks() const { return FWebhooks; }
  bool Running() const { return FDelivery.Running(); }

 private:
  struct TBuilt {
    size_t Entry;
    int64_t LastIndex;
    int64_t ScannedTo;
  };

  void Stop();
  void Register(TWebhookKind Kind, const std::string& Name, const std::string& Contract,
                const std::string& Url);
  std::string AddressKey(const TWebhook& Entry) const;
  std::string IndexKey(const TWebhook& Entry) const;
  void Reload(TWebhook& Entry) const;
  // The change set of the entry, or none; fills the positions it would move to.
  std::optional<std::string> Build(TWebhook& Entry, int64_t Count, TBuilt& Built);
  void Delivered(const std::vector<TBuilt>& Built, const std::vector<bool>& Confirmed,
                 int64_t AccountID);

  TBlockchain& FBlockchain;
  TQueriesCore& FQueriesCore;
  TValuesStorage& FValuesStorage;
  TWebhookDelivery FDelivery;
  int64_t FAccountID = 0;
  TWebhooks FWebhooks;
};

}  // namespace norvex
