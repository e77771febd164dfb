// What the NFT service asks of the account's NFT webhook: the service owns it, follows the
// account with it and runs it after every update.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace norvex {

class INftWebhook {
 public:
  virtual ~INftWebhook() = default;
  virtual void SetAccount(int64_t AccountID) = 0;
  virtual void SetWebhook(const std::string& Url) = 0;
  // Builds the account's change set and posts it when there is one.
  virtual void DoWebhook() = 0;
};

// Any webhook class with these three operations, owned by value.
template <class W>
class TNftWebhookOf : public INftWebhook {
 public:
  template <class... A>
  explicit TNftWebhookOf(A&&... Args) : FWebhook(std::forward<A>(Args)...) {}
  void SetAccount(int64_t AccountID) override { FWebhook.SetAccount(AccountID); }
  void SetWebhook(const std::string& Url) override { FWebhook.SetWebhook(Url); }
  void DoWebhook() override { FWebhook.DoWebhook(); }
  W& Webhook() { return FWebhook; }

 private:
  W FWebhook;
};

}  // namespace norvex
