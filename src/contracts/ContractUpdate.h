// TContractUpdate ("Update"): publishes a program update path for a node identity.
#pragma once

#include "contracts/Contract.h"
#include "requests/StorageParams.h"

namespace norvex {

class TContractUpdate : public TContract {
 public:
  using TContract::TContract;

  void DoTransaction() override;
  void SetUpdate(const TDataUpdate& Data);
};

}  // namespace norvex
