#include "services/DataWebhook.h"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>

#include "blockchain/Blockchain.h"
#include "blockchain/Chain.h"
#include "blockchain/ChainSerializer.h"
#include "blockchain/Master.h"
#include "lib/Log.h"
#include "lib/ValuesStorage.h"

namespace norvex {

namespace {

constexpr const char* kDataCategory = "datawebhook";
constexpr const char* kWebhookKey = "data_webhook";
constexpr const char* kIndexKey = "data_master_index";
// Whatever a record holds, these never leave the node.
constexpr const char* kSecretKeys[] = {"password_text", "password_hash", "pass_phrase"};

}  // namespace

TDataWebhook::TDataWebhook(TBlockchain& Blockchain, TValuesStorage& ValuesStorage,
                           TWebhookSettings Settings)
    : FBlockchain(Blockchain),
      FValuesStorage(ValuesStorage),
      FDelivery(kDataCategory, std::move(Settings)) {}

TDataWebhook::~TDataWebhook() {
  Stop();
}

void TDataWebhook::Stop() {
  FDelivery.Stop();
}

void TDataWebhook::DoSwitchNetwork(const std::string&, const nlohmann::ordered_json*) {
  Stop();
  FWebhook.clear();
  FWebhook = FValuesStorage.GetValue<std::string>(kWebhookKey);
  FMasterIndex = FValuesStorage.GetValue<int64_t>(kIndexKey);
  if (FMasterIndex == 0) {
    std::lock_guard lock(FBlockchain.Monitor());
    FMasterIndex = FBlockchain.Chain<TMasterChain>().Count();
  }
  if (!FWebhook.empty())
    Log(kDataCategory, "Use Webhook: " + WebhookLogUrl(FWebhook) +
                           " (index=" + std::to_string(FMasterIndex) + ")");
}

void TDataWebhook::SetWebhook(const std::string& Url, int64_t MasterIndex) {
  Stop();
  FValuesStorage.SetValue(kWebhookKey, Url);
  FWebhook = Url;
  FValuesStorage.SetValue(kIndexKey, MasterIndex);
  FMasterIndex = MasterIndex;
  Log(kDataCategory,
      "Set Webhook: " + WebhookLogUrl(FWebhook) + " (index=" + std::to_string(FMasterIndex) + ")");
  DoWebhook();
}

std::string TDataWebhook::BuildBatch(TBlockchain& Blockchain, int64_t From, int64_t To) {
  std::lock_guard lock(Blockchain.Monitor());
  Blockchain.PrepareGetPartBlocks(From, To);
  TJson document = TJson::object();
  TJson& changes = document["changes"] = TJson::array();
  for (const auto& chain : Blockchain.Chains()) {
    if (!chain->Distributed() || !chain->ExistRangeData()) continue;
    TJson& target = AddJSONObject(changes);
    SerializeChain(*chain, target);
    for (TJson& record : target["data"])
      for (const char* key : kSecretKeys) record.erase(key);
  }
  if (changes.empty()) return {};
  return WebhookJsonText(document);
}

void TDataWebhook::DoWebhook() {
  if (FWebhook.empty() || FDelivery.Running()) return;
  std::string content;
  {
    std::lock_guard lock(FBlockchain.Monitor());
    FReadMasterIndex =
        std::min(FMasterIndex + kBatchSpan, FBlockchain.Chain<TMasterChain>().Count() - 1);
    if (FReadMasterIndex < FMasterIndex) return;
    content = BuildBatch(FBlockchain, FMasterIndex, FReadMasterIndex);
  }
  if (content.empty()) return;
  Log(kDataCategory, "Send changes (index=" + std::to_string(FMasterIndex) + "-" +
                         std::to_string(FReadMasterIndex) + ") to " + WebhookLogUrl(FWebhook));
  const int64_t next = FReadMasterIndex + 1;
  FDelivery.Start({{FWebhook, std::move(content), {}}}, RequireConfirmed,
                  [this, next](const std::vector<bool>& confirmed, std::exception_ptr error) {
                    if (error || confirmed.empty() || !confirmed[0]) {
                      if (error) Log(kDataCategory, WebhookFailureText(error));
                      return;
                    }
                    // Stored first: when the store fails the batch is posted again.
                    FValuesStorage.SetValue(kIndexKey, next);
                    FMasterIndex = next;
                    DoWebhook();
                  });
}

}  // namespace norvex
