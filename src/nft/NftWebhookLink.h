// What the NFT service asks of the account's NFT webhook: the service owns it, follows the
// account with it and runs it after every update.
#pragma once

#include <cstdint>
#include <string>

namespace norvex {

class INftWebhook {
 public:
  virtual ~INftWebhook() = default;
  virtual void SetAccount(int64_t AccountID) = 0;
  virtual void SetWebhook(const std::string& Url) = 0;
  // Builds the account's change set and posts it when there is one.
  virtual void DoWebhook() = 0;
};

}  // namespace norvex
