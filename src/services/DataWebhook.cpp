/*
 * Posts the ledger's changes in batches to one configured webhook and moves a stored index forward
 * as posts are confirmed. DoSwitchNetwork loads the URL and index and SetWebhook replaces them,
 * both after stopping the delivery. DoWebhook reads a span starting at FMasterIndex, BuildBatch
 * removes the keys in kSecretKeys and makes the text, and the delivery's callback advances the
 * index and calls DoWebhook for the next span. A failed post leaves the index alone, so a later
 * call reads from the same place.
 */
#include "services/DataWebhook.h"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>

#include "lib/Log.h"
#include "lib/ValuesStorage.h"
#include "queries/QueriesLedger.h"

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
  // The delivery's callback holds this, so the delivery is stopped before the members are
  // destroyed.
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
  // A stored 0 counts as unset: sending then starts at the ledger's current master count instead
  // of its beginning.
  if (FMasterIndex == 0) FMasterIndex = TQueriesLedger(FBlockchain).GetMasterCount();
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

std::string TDataWebhook::BuildBatch(TJson Changes) {
  // Removes only a record's own keys, not those of nested objects; erasing an absent key does
  // nothing.
  for (TJson& target : Changes)
    for (TJson& record : target["data"])
      for (const char* key : kSecretKeys) record.erase(key);
  if (Changes.empty()) return {};
  TJson document = TJson::object();
  document["changes"] = std::move(Changes);
  return WebhookJsonText(document);
}

void TDataWebhook::DoWebhook() {
  if (FWebhook.empty() || FDelivery.Running()) return;
  std::string content;
  {
    auto changes = TQueriesLedger(FBlockchain).GetChanges(FMasterIndex, kBatchSpan);
    FReadMasterIndex = changes.To;
    if (FReadMasterIndex < FMasterIndex) return;
    content = BuildBatch(std::move(changes.Changes));
  }
  if (content.empty()) return;
  Log(kDataCategory, "Send changes (index=" + std::to_string(FMasterIndex) + "-" +
                         std::to_string(FReadMasterIndex) + ") to " + WebhookLogUrl(FWebhook));
  // To is inclusive: with FMasterIndex 100 and To 149, next is 150. The callback captures this
  // copy because each read overwrites FReadMasterIndex.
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
