// The local ledger's transfers as the cloud service is told of them.
#pragma once

#include "storage/CloudHost.h"

namespace norvex {

class TBlockchain;

class TCloudChainLedger : public ICloudLedger {
 public:
  explicit TCloudChainLedger(TBlockchain& Blockchain) : FBlockchain(Blockchain) {}
  int64_t TransferCount() override;
  std::vector<TBlockchainTransaction> Transfers(int64_t from) override;

 private:
  TBlockchain& FBlockchain;
};

}  // namespace norvex
