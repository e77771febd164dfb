// Posts every change of the local ledger to one address: batches of master blocks, each as the
// records the distributed chains hold for them. The address and the first undelivered master
// index live in the network's values store; the index moves only after the receiver confirmed a
// batch ({"success":true,"status":200}), so every batch is posted until it is confirmed.
//
// A batch is built on the main thread under the ledger's monitor (it sets the chains' ranges);
// only the post runs on the delivery thread.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "services/WebhookPost.h"

namespace norvex {

class TBlockchain;
class TValuesStorage;

class TDataWebhook {
 public:
  // The most master blocks after the first one that a batch covers.
  static constexpr int64_t kBatchSpan = 10000;

  TDataWebhook(TBlockchain& Blockchain, TValuesStorage& ValuesStorage,
               TWebhookSettings Settings = {});
  ~TDataWebhook();

  // Both arguments are ignored: the values store already belongs to the new network.
  void DoSwitchNetwork(const std::string& NetworkName, const nlohmann::ordered_json* jsConfig);
  void SetWebhook(const std::string& Url, int64_t MasterIndex);
  // Builds the next batch and posts it, when there is an address, no post runs and the ledger
  // holds master blocks from the index on.
  void DoWebhook();

  const std::string& Webhook() const { return FWebhook; }
  int64_t MasterIndex() const { return FMasterIndex; }
  bool Running() const { return FDelivery.Running(); }

  // The batch document of the changes of a run of master blocks: {"changes":[...]}, or empty
  // when no distributed chain changed. Secrets of account details are left out.
  static std::string BuildBatch(TJson Changes);

 private:
  void Stop();

  TBlockchain& FBlockchain;
  TValuesStorage& FValuesStorage;
  TWebhookDelivery FDelivery;
  std::string FWebhook;
  int64_t FMasterIndex = 0;
  int64_t FReadMasterIndex = 0;
};

}  // namespace norvex
